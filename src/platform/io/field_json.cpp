/*
 * Fills C++ objects from JSON with the help of their reflection records. ReadRecord matches each
 * key to a field descriptor, and ReadValue writes through the field's untyped address according to
 * its kind, calling itself for list elements and ReadRecord for nested records. Values are stored
 * as they are read, so an error part way leaves the object partly filled. Assets are loaded on the
 * spot, while references are handed to deferRef.
 */
#include "platform/io/field_json.hpp"

#include <cstring>
#include <limits>

#include "platform/core/content_error.hpp"
#include "platform/io/json_checked.hpp"
#include "platform/io/resources.hpp"

namespace wm {

void FieldReader::Fail(const std::string& what) const {
  std::string msg = file;
  if (!where.empty()) msg += ": " + where;
  throw ContentError(msg + ": " + what);
}

void FieldReader::ReadRecord(const RecordType& type, void* object, const Json& j, const std::string& skipKeys) const {
  if (!j.is_object()) Fail("expected an object of fields for " + type.name + ", found " + DescribeJson(j));
  for (auto& [key, value] : j.items()) {
    // Commas around both the list and the key force a whole-name match: with skipKeys "type,id"
    // the key "id" is found as ",id,", but "d" is not. The list must have no spaces.
    if (!skipKeys.empty() && ("," + skipKeys + ",").find("," + key + ",") != std::string::npos) continue;
    const FieldDesc* f = type.FindField(key);
    if (!f) Fail("unknown field '" + key + "' of " + type.name);
    // Only keys present in the JSON are written; other fields keep the values the object came
    // with.
    ReadValue(f->type, f->address(object), value, key);
  }
  // Checks wait until the fields are in, so they can compare one with another. The type's own
  // check runs before those of its bases, and the first complaint ends the read.
  for (const RecordType* t = &type; t; t = t->base)
    if (t->check)
      if (std::string why = t->check(object); !why.empty()) Fail(why);
}

void FieldReader::ReadValue(const FieldType& t, void* v, const Json& j, const std::string& name) const {
  const JsonPlace at{file, (where.empty() ? "" : where + ": ") + "field '" + name + "'"};
  auto expect = [&](bool ok, const char* what) {
    if (!ok) at.Fail(std::string("expected ") + what + ", found " + DescribeJson(j));
  };
  switch (t.kind) {
    case FieldKind::Bool:
      *static_cast<bool*>(v) = AsBool(j, at);  // a number is refused: 2 or 0.5 is no flag
      break;
    case FieldKind::Int:
      *static_cast<int32_t*>(v) = static_cast<int32_t>(AsInt(j, at));
      break;
    case FieldKind::Float:
      *static_cast<float*>(v) = AsFloat(j, at);
      break;
    case FieldKind::Double:
      *static_cast<double*>(v) = AsDouble(j, at);
      break;
    case FieldKind::String:
      *static_cast<std::string*>(v) = AsString(j, at);
      break;
    case FieldKind::Vec2:
      // The size is tested before j[0] and j[1] are touched.
      expect(j.is_array() && j.size() == 2, "[x, y]");
      *static_cast<Vec2*>(v) = {AsFloat(j[0], at.Index(0)), AsFloat(j[1], at.Index(1))};
      break;
    case FieldKind::Vec3:
      *static_cast<Vec3*>(v) = AsVec3(j, at);
      break;
    case FieldKind::Quat:
      *static_cast<Quat*>(v) = Quat::Euler(AsVec3(j, at));  // Euler degrees
      break;
    case FieldKind::Color: {
      expect(j.is_array() && (j.size() == 3 || j.size() == 4), "[r, g, b] or [r, g, b, a]");
      // Alpha starts at 1, so [1, 0, 0] becomes (1, 0, 0, 1). The size test above keeps i inside
      // the array.
      float c[4] = {0, 0, 0, 1};
      for (size_t i = 0; i < j.size(); ++i) c[i] = AsFloat(j[i], at.Index(i));
      *static_cast<Color*>(v) = Color{c[0], c[1], c[2], c[3]};
      break;
    }
    case FieldKind::Enum: {
      // The limits match the storage, one unsigned byte or four signed ones, so 255 fits a
      // one-byte enum and 256 does not.
      const int64_t max = t.enumSize == 1 ? std::numeric_limits<uint8_t>::max() : std::numeric_limits<int32_t>::max();
      const int64_t min = t.enumSize == 1 ? 0 : std::numeric_limits<int32_t>::min();
      int32_t i = static_cast<int32_t>(AsInt(j, at, min, max));
      if (t.enumSize == 1) {
        auto b = static_cast<uint8_t>(i);
        std::memcpy(v, &b, 1);
      } else {
        std::memcpy(v, &i, 4);
      }
      break;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      auto* ref = static_cast<RefBase*>(v);
      // Null and "" both clear a reference, even where deferRef is null.
      if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        ref->Reset();
        break;
      }
      expect(j.is_string(), "a path to an object");
      if (!deferRef) at.Fail("references are not allowed here");
      deferRef(*ref, j.get<std::string>(), t);
      break;
    }
    case FieldKind::Asset: {
      // Unlike a reference, an asset field given null or "" keeps its present value.
      if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) break;
      std::string path = AsString(j, at);
      if (std::string why = CheckContentPath(path); !why.empty()) at.Fail("resource path '" + path + "': " + why);
      std::shared_ptr<const void> asset;
      try {
        asset = Resources::LoadRecord(path, *t.assetType);
      } catch (const ContentError& e) {
        at.Fail(e.what());  // a broken asset: named with the object that uses it
      }
      if (!asset) at.Fail("no " + t.assetType->name + " at resource path '" + path + "'");
      t.setAsset(v, asset, path);
      break;
    }
    case FieldKind::List: {
      RequireArray(j, at);
      // The one resize comes before the loop, so no element moves after deferRef has been given a
      // reference inside it.
      t.listResize(v, j.size());
      for (size_t i = 0; i < j.size(); ++i)
        ReadValue(*t.element, t.listAt(v, i), j[i], name + "[" + std::to_string(i) + "]");
      break;
    }
    case FieldKind::Record:
      expect(j.is_object(), "an object");
      // No skipKeys are passed on, so the caller's exceptions apply to the outermost record alone.
      ReadRecord(*t.record, v, j);
      break;
  }
}

}  // namespace wm
