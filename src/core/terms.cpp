/*
 * Resolves term keys through one replaceable function shared by the whole program.
 */
#include "core/terms.hpp"

namespace {
// A function-local static is built on first use, so the lookup exists whenever Get or SetLookup
// runs.
Terms::Lookup& CurrentLookup() {
  static Terms::Lookup lookup;
  return lookup;
}
}  // namespace

std::string Terms::Get(const std::string& key) {
  const Lookup& lookup = CurrentLookup();
  return lookup ? lookup(key) : key;
}

void Terms::SetLookup(Lookup lookup) { CurrentLookup() = std::move(lookup); }
