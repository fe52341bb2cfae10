/*
 * Copies and redirects field values by walking a record's field descriptions, with no knowledge of
 * the C++ type. Records and lists recurse until a plain value is reached. Copying a tree takes two
 * passes: CopyFields leaves references aimed at the originals, then RemapRefs redirects those that
 * have a copy.
 */
#include "platform/core/field_copy.hpp"

#include <cstring>
#include <string>

namespace wm {
namespace {

// Nothing checks the cast: T must be the exact type stored at both addresses.
template <typename T>
void Assign(const void* from, void* to) {
  *static_cast<T*>(to) = *static_cast<const T*>(from);
}

void CopyValue(const FieldType& t, const void* from, void* to);

void CopyRecord(const RecordType& type, const void* from, void* to) {
  type.ForEachField([&](const FieldDesc& f) {
    // One description serves both objects, so they must be of the same record type. The const_cast
    // is there because address takes a mutable pointer; the source is only read.
    CopyValue(f.type, f.address(const_cast<void*>(from)), f.address(to));
  });
}

void CopyValue(const FieldType& t, const void* from, void* to) {
  switch (t.kind) {
    case FieldKind::Bool: Assign<bool>(from, to); break;
    case FieldKind::Int: Assign<int32_t>(from, to); break;
    case FieldKind::Float: Assign<float>(from, to); break;
    case FieldKind::Double: Assign<double>(from, to); break;
    case FieldKind::String: Assign<std::string>(from, to); break;
    case FieldKind::Vec2: Assign<Vec2>(from, to); break;
    case FieldKind::Vec3: Assign<Vec3>(from, to); break;
    case FieldKind::Quat: Assign<Quat>(from, to); break;
    case FieldKind::Color: Assign<Color>(from, to); break;
    // Enums differ in width, so the described size is copied; a fixed int32_t could overwrite the
    // neighbouring field.
    case FieldKind::Enum: std::memcpy(to, from, t.enumSize); break;
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      static_cast<RefBase*>(to)->SetHandle(static_cast<const RefBase*>(from)->GetHandle());
      break;
    case FieldKind::Asset: t.copyAsset(from, to); break;
    case FieldKind::List: {
      size_t n = t.listSize(from);
      // The target takes the source's length: copying 3 elements over a list of 5 leaves 3, and an
      // empty source empties it.
      t.listResize(to, n);
      for (size_t i = 0; i < n; ++i)
        CopyValue(*t.element, t.listAt(const_cast<void*>(from), i), t.listAt(to, i));
      break;
    }
    case FieldKind::Record: CopyRecord(*t.record, from, to); break;
  }
}

void RemapValue(const FieldType& t, void* v, const HandleRemap& remap) {
  switch (t.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      auto* ref = static_cast<RefBase*>(v);
      auto it = remap.find(ref->GetHandle());
      // A handle missing from the map stays as it is, so a reference to something outside the
      // copied tree still names the same object.
      if (it != remap.end()) ref->SetHandle(it->second);
      break;
    }
    case FieldKind::List: {
      size_t n = t.listSize(v);
      for (size_t i = 0; i < n; ++i) RemapValue(*t.element, t.listAt(v, i), remap);
      break;
    }
    case FieldKind::Record: RemapRefs(*t.record, v, remap); break;
    default: break;
  }
}

}  // namespace

void CopyFields(const RecordType& type, const void* from, void* to) { CopyRecord(type, from, to); }

// Run this after CopyFields, which would write the original handles back, and once the map holds
// the copies that references may name.
void RemapRefs(const RecordType& type, void* object, const HandleRemap& remap) {
  type.ForEachField([&](const FieldDesc& f) { RemapValue(f.type, f.address(object), remap); });
}

}  // namespace wm
