#pragma once
// One saveable's record: field name → value, in the order the owner added them
// (the save file keeps that order). Values are 32-bit integers, floats,
// booleans, enumeration values, 3-vectors, date-times or lists of values.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/math.hpp"

// An enumeration value; written as its integer.
struct SaveEnum {
  int32_t value = 0;
  bool operator==(const SaveEnum&) const = default;
};

using SaveDateTime = std::chrono::system_clock::time_point;

class SaveValue;
using SaveList = std::vector<SaveValue>;

class SaveValue {
 public:
  using Variant = std::variant<int32_t, float, bool, SaveEnum, wm::Vec3, SaveDateTime, SaveList>;

  SaveValue() : m_value(int32_t{0}) {}
  SaveValue(int32_t v) : m_value(v) {}
  SaveValue(float v) : m_value(v) {}
  SaveValue(bool v) : m_value(v) {}
  SaveValue(SaveEnum v) : m_value(v) {}
  template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
  SaveValue(E v) : m_value(SaveEnum{static_cast<int32_t>(v)}) {}
  SaveValue(wm::Vec3 v) : m_value(v) {}
  SaveValue(SaveDateTime v) : m_value(v) {}
  SaveValue(SaveList v) : m_value(std::move(v)) {}
  // A text would silently become a boolean; records hold no texts.
  SaveValue(const char*) = delete;

  const Variant& Get() const { return m_value; }
  template <typename T>
  bool Is() const { return std::holds_alternative<T>(m_value); }

  // Typed reads. Numbers read across integer, float and enumeration, since a
  // record read back from a file only knows "a number".
  std::optional<int32_t> AsInt() const;
  std::optional<float> AsFloat() const;
  std::optional<bool> AsBool() const;
  std::optional<wm::Vec3> AsVec3() const;
  std::optional<SaveDateTime> AsDateTime() const;
  const SaveList* AsList() const { return std::get_if<SaveList>(&m_value); }
  template <typename E>
  std::optional<E> AsEnum() const {
    auto i = AsInt();
    return i ? std::optional<E>(static_cast<E>(*i)) : std::nullopt;
  }

  bool operator==(const SaveValue& o) const { return m_value == o.m_value; }

 private:
  Variant m_value;
};

class SaveRecord {
 public:
  using Field = std::pair<std::string, SaveValue>;

  // Sets a field; an existing name keeps its place and takes the new value.
  SaveRecord& Set(std::string name, SaveValue value);
  const SaveValue* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

  // Typed reads. A field that is there but holds another type (a flag where a number belongs)
  // is not taken: the getter gives none, and a warning names the record and the field.
  std::optional<int32_t> GetInt(std::string_view name) const;
  std::optional<float> GetFloat(std::string_view name) const;
  std::optional<bool> GetBool(std::string_view name) const;
  std::optional<wm::Vec3> GetVec3(std::string_view name) const;
  std::optional<SaveDateTime> GetDateTime(std::string_view name) const;
  const SaveList* GetList(std::string_view name) const;
  template <typename E>
  std::optional<E> GetEnum(std::string_view name) const {
    const SaveValue* v = Find(name);
    auto got = v ? v->AsEnum<E>() : std::nullopt;
    if (v && !got) ReportType(name, "a whole number");
    return got;
  }
  // The key the record was stored under, for the warnings of typed reads.
  void SetOrigin(std::string key) { m_origin = std::move(key); }

  const std::vector<Field>& Fields() const { return m_fields; }
  size_t Size() const { return m_fields.size(); }
  bool Empty() const { return m_fields.empty(); }
  bool operator==(const SaveRecord& o) const { return m_fields == o.m_fields; }

 private:
  void ReportType(std::string_view name, const char* wanted) const;
  std::vector<Field> m_fields;
  std::string m_origin;
};
