#pragma once
// The one id shape of the engine: a slot index and the slot's generation. Index 0
// is "none" for every kind (a default-constructed handle); a freed slot is reused
// with a new generation, so a handle to what was there reads as absent.
//   using BodyId = Handle<struct BodyTag>;
#include <cstddef>
#include <cstdint>

namespace wm {

template <class Tag>
struct Handle {
  uint32_t index = 0;  // slot + 1; 0 is none
  uint32_t generation = 0;

  explicit constexpr operator bool() const { return index != 0; }
  constexpr bool operator==(const Handle&) const = default;
  // Orders handles by slot, a stable order for query results.
  constexpr bool operator<(Handle o) const { return index != o.index ? index < o.index : generation < o.generation; }
  // One number for maps and user data: generation high, index low.
  constexpr uint64_t Packed() const { return (uint64_t{generation} << 32) | index; }
  static constexpr Handle FromPacked(uint64_t v) { return {uint32_t(v), uint32_t(v >> 32)}; }
};

struct HandleHash {
  template <class Tag>
  size_t operator()(Handle<Tag> h) const {
    return size_t(h.Packed() * 0x9E3779B97F4A7C15ull >> 16);
  }
};

}  // namespace wm
