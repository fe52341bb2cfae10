/*
 * Typed access to one record's fields. Each getter finds the field by name, lets the value convert
 * itself, and warns only if the field exists but does not convert. An absent field therefore
 * passes silently, while a wrong type leaves a trace in the log. The result is none (or a null
 * list) in both cases, so a caller needs Has or Find to tell them apart.
 */
#include "save/save_record.hpp"

#include "platform/core/log.hpp"

std::optional<int32_t> SaveValue::AsInt() const {
  if (auto* i = std::get_if<int32_t>(&m_value)) return *i;
  if (auto* e = std::get_if<SaveEnum>(&m_value)) return e->value;
  // A whole float (a file writes 3 as a number) reads as that integer.
  if (auto* f = std::get_if<float>(&m_value);
      f && *f >= -2147483648.0f && *f < 2147483648.0f && static_cast<float>(static_cast<int32_t>(*f)) == *f)
    return static_cast<int32_t>(*f);
  return std::nullopt;
}

std::optional<float> SaveValue::AsFloat() const {
  if (auto* f = std::get_if<float>(&m_value)) return *f;
  // Integers beyond 24 bits may round: 16777217 reads as 16777216.0f.
  if (auto* i = std::get_if<int32_t>(&m_value)) return static_cast<float>(*i);
  return std::nullopt;
}

// Numbers are not taken as flags: a stored 0 or 1 gives none.
std::optional<bool> SaveValue::AsBool() const {
  if (auto* b = std::get_if<bool>(&m_value)) return *b;
  return std::nullopt;
}

std::optional<wm::Vec3> SaveValue::AsVec3() const {
  if (auto* v = std::get_if<wm::Vec3>(&m_value)) return *v;
  return std::nullopt;
}

std::optional<SaveDateTime> SaveValue::AsDateTime() const {
  if (auto* t = std::get_if<SaveDateTime>(&m_value)) return *t;
  return std::nullopt;
}

SaveRecord& SaveRecord::Set(std::string name, SaveValue value) {
  // Replacing in place keeps names unique, which Find relies on when it stops at the first match.
  for (auto& f : m_fields)
    if (f.first == name) {
      f.second = std::move(value);
      return *this;
    }
  m_fields.emplace_back(std::move(name), std::move(value));
  return *this;
}

// The pointer leads into m_fields, so a later Set that appends a field can invalidate it.
const SaveValue* SaveRecord::Find(std::string_view name) const {
  for (const auto& f : m_fields)
    if (f.first == name) return &f.second;
  return nullptr;
}

void SaveRecord::ReportType(std::string_view name, const char* wanted) const {
  const std::string which = m_origin.empty() ? "A save record" : "Save record '" + m_origin + "'";
  wm::Log::Warn("{}: the field '{}' does not hold {}; the scene's value is kept", which, name, wanted);
}


std::optional<int32_t> SaveRecord::GetInt(std::string_view name) const {
  const SaveValue* v = Find(name);
  auto got = v ? v->AsInt() : std::nullopt;
  if (v && !got) ReportType(name, "a whole number");
  return got;
}
std::optional<float> SaveRecord::GetFloat(std::string_view name) const {
  const SaveValue* v = Find(name);
  auto got = v ? v->AsFloat() : std::nullopt;
  if (v && !got) ReportType(name, "a number");
  return got;
}
std::optional<bool> SaveRecord::GetBool(std::string_view name) const {
  const SaveValue* v = Find(name);
  auto got = v ? v->AsBool() : std::nullopt;
  if (v && !got) ReportType(name, "true or false");
  return got;
}
std::optional<wm::Vec3> SaveRecord::GetVec3(std::string_view name) const {
  const SaveValue* v = Find(name);
  auto got = v ? v->AsVec3() : std::nullopt;
  if (v && !got) ReportType(name, "a 3-vector");
  return got;
}
std::optional<SaveDateTime> SaveRecord::GetDateTime(std::string_view name) const {
  const SaveValue* v = Find(name);
  auto got = v ? v->AsDateTime() : std::nullopt;
  if (v && !got) ReportType(name, "a date-time");
  return got;
}
const SaveList* SaveRecord::GetList(std::string_view name) const {
  const SaveValue* v = Find(name);
  const SaveList* got = v ? v->AsList() : nullptr;
  if (v && !got) ReportType(name, "a list");
  return got;
}
