#pragma once
// Copies configured field values between two objects of one record type, as a
// template copy does. References found in `remap` are redirected (a reference
// inside a copied tree points into the copy).
#include <unordered_map>

#include "platform/core/reflect.hpp"

namespace wm {

using HandleRemap = std::unordered_map<ObjectHandle, ObjectHandle, HandleHash>;

void CopyFields(const RecordType& type, const void* from, void* to);
void RemapRefs(const RecordType& type, void* object, const HandleRemap& remap);

}  // namespace wm
