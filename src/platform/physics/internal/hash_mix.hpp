#pragma once
// The bit mixer of the open-addressing tables (PairSet, KeyMap): spreads pair and
// id keys, whose low bits are slot indices, over the whole table.
#include <cstdint>

namespace wm::physics {

inline uint64_t MixHash(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  return k;
}

}  // namespace wm::physics
