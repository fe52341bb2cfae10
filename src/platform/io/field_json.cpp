#include "platform/io/field_json.hpp"

#include <cstring>

#include "platform/core/content_error.hpp"
#include "platform/io/resources.hpp"

namespace wm {

void FieldReader::Fail(const std::string& what) const {
  std::string msg = file;
  if (!where.empty()) msg += ": " + where;
  throw ContentError(msg + ": " + what);
}

void FieldReader::ReadRecord(const RecordType& type, void* object, const Json& j, const std::string& skipKeys) const {
  if (!j.is_object()) Fail("expected an object of fields for " + type.name);
  for (auto& [key, value] : j.items()) {
    if (!skipKeys.empty() && ("," + skipKeys + ",").find("," + key + ",") != std::string::npos) continue;
    const FieldDesc* f = type.FindField(key);
    if (!f) Fail("unknown field '" + key + "' of " + type.name);
    ReadValue(f->type, f->address(object), value, key);
  }
}

void FieldReader::ReadValue(const FieldType& t, void* v, const Json& j, const std::string& name) const {
  auto expect = [&](bool ok, const char* what) {
    if (!ok) Fail("field '" + name + "': expected " + what + ", found " + j.dump());
  };
  switch (t.kind) {
    case FieldKind::Bool:
      expect(j.is_boolean() || j.is_number_integer(), "true or false");
      *static_cast<bool*>(v) = j.is_boolean() ? j.get<bool>() : j.get<int>() != 0;
      break;
    case FieldKind::Int:
      expect(j.is_number_integer(), "an integer");
      *static_cast<int32_t*>(v) = j.get<int32_t>();
      break;
    case FieldKind::Float:
      expect(j.is_number(), "a number");
      *static_cast<float*>(v) = j.get<float>();
      break;
    case FieldKind::Double:
      expect(j.is_number(), "a number");
      *static_cast<double*>(v) = j.get<double>();
      break;
    case FieldKind::String:
      expect(j.is_string(), "a string");
      *static_cast<std::string*>(v) = j.get<std::string>();
      break;
    case FieldKind::Vec2:
      expect(j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number(), "[x, y]");
      *static_cast<Vec2*>(v) = {j[0].get<float>(), j[1].get<float>()};
      break;
    case FieldKind::Vec3: {
      Vec3 out;
      expect(ReadVec3(j, out), "[x, y, z]");
      *static_cast<Vec3*>(v) = out;
      break;
    }
    case FieldKind::Quat: {
      Vec3 euler;
      expect(ReadVec3(j, euler), "Euler degrees [x, y, z]");
      *static_cast<Quat*>(v) = Quat::Euler(euler);
      break;
    }
    case FieldKind::Color: {
      expect(j.is_array() && (j.size() == 3 || j.size() == 4), "[r, g, b] or [r, g, b, a]");
      for (auto& c : j) expect(c.is_number(), "colour numbers");
      Color c{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
      *static_cast<Color*>(v) = c;
      break;
    }
    case FieldKind::Enum: {
      expect(j.is_number_integer(), "an integer (enumeration value)");
      int32_t i = j.get<int32_t>();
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
      if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        ref->Reset();
        break;
      }
      expect(j.is_string(), "a path to an object");
      if (!deferRef) Fail("field '" + name + "': references are not allowed here");
      deferRef(*ref, j.get<std::string>(), t);
      break;
    }
    case FieldKind::Asset: {
      if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) break;
      expect(j.is_string(), "a resource path");
      std::string path = j.get<std::string>();
      auto asset = Resources::LoadRecord(path, *t.assetType);
      if (!asset) Fail("field '" + name + "': no " + t.assetType->name + " at resource path '" + path + "'");
      t.setAsset(v, asset, path);
      break;
    }
    case FieldKind::List: {
      expect(j.is_array(), "a list");
      t.listResize(v, j.size());
      for (size_t i = 0; i < j.size(); ++i)
        ReadValue(*t.element, t.listAt(v, i), j[i], name + "[" + std::to_string(i) + "]");
      break;
    }
    case FieldKind::Record:
      expect(j.is_object(), "an object");
      ReadRecord(*t.record, v, j);
      break;
  }
}

}  // namespace wm
