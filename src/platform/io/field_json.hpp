#pragma once
// Reading configured fields from JSON, for scene files, prefabs and assets.
// Errors throw ContentError naming the file, the object and the field.
#include <functional>
#include <string>

#include "platform/core/reflect.hpp"
#include "platform/io/json.hpp"

namespace wm {

struct FieldReader {
  std::string file;   // for messages
  std::string where;  // object path and component, for messages
  // Object and component references are written as paths; the caller resolves
  // them once the whole tree exists. Null: references are not allowed here.
  std::function<void(RefBase& ref, const std::string& path, const FieldType& type)> deferRef;

  // Reads every member of `j` into `object`; an unknown member is an error.
  void ReadRecord(const RecordType& type, void* object, const Json& j, const std::string& skipKeys = "") const;
  void ReadValue(const FieldType& type, void* value, const Json& j, const std::string& fieldName) const;

  [[noreturn]] void Fail(const std::string& what) const;
};

}  // namespace wm
