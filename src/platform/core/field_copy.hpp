#pragma once
// Copies configured field values between two objects of one record type, as a
// template copy does. References found in `remap` are redirected (a reference
// inside a copied tree points into the copy).
#include <unordered_map>

#include "platform/core/reflect.hpp"

namespace wm {

struct HandleHash {
  size_t operator()(const Handle& h) const { return (size_t(h.index) << 32) ^ h.generation; }
};
using HandleRemap = std::unordered_map<Handle, Handle, HandleHash>;

void CopyFields(const RecordType& type, const void* from, void* to);
void RemapRefs(const RecordType& type, void* object, const HandleRemap& remap);

}  // namespace wm
