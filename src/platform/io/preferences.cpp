#include "platform/io/preferences.hpp"

#include "platform/core/log.hpp"
#include "platform/io/file_io.hpp"
#include "platform/io/json.hpp"

namespace wm {

PreferenceStore::PreferenceStore(std::string path) : m_path(std::move(path)) {
  if (!m_path.empty()) Load();
}

void PreferenceStore::Load() {
  auto text = ReadTextFile(m_path);
  if (!text) return;  // first run
  Json doc;
  std::string error;
  bool ok = ParseJson(*text, doc, error);
  if (ok && !doc.is_object()) {
    ok = false;
    error = "the top level is not an object";
  }
  std::map<std::string, Value> values;
  if (ok) {
    for (auto& [key, entry] : doc.items()) {
      if (entry.is_number_integer()) values[key] = entry.get<int32_t>();
      else if (entry.is_number_float()) values[key] = entry.get<float>();
      else if (entry.is_string()) values[key] = entry.get<std::string>();
      else if (entry.is_object() && entry.contains("float") && entry["float"].is_number()) values[key] = entry["float"].get<float>();
      else {
        ok = false;
        error = "the value of \"" + key + "\" is not an integer, a float or a string";
        break;
      }
    }
  }
  if (!ok) {
    std::string aside = MoveAside(m_path);
    Log::Warn("Preferences file {} is damaged ({}); using defaults. The damaged file was kept as {}", m_path, error,
              aside.empty() ? "(could not be moved)" : aside);
    return;
  }
  m_values = std::move(values);
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t fallback) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) return fallback;
  if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  return fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) return fallback;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) return fallback;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

void PreferenceStore::SetInt(const std::string& key, int32_t v) {
  m_values[key] = v;
  m_dirty = true;
}
void PreferenceStore::SetFloat(const std::string& key, float v) {
  m_values[key] = v;
  m_dirty = true;
}
void PreferenceStore::SetString(const std::string& key, const std::string& v) {
  m_values[key] = v;
  m_dirty = true;
}
void PreferenceStore::Delete(const std::string& key) { m_dirty |= m_values.erase(key) > 0; }
void PreferenceStore::DeleteAll() {
  m_dirty |= !m_values.empty();
  m_values.clear();
}

bool PreferenceStore::Save() {
  if (!m_dirty || m_path.empty()) return true;
  OrderedJson doc = OrderedJson::object();
  for (auto& [key, value] : m_values) {
    if (auto* i = std::get_if<int32_t>(&value)) doc[key] = *i;
    // A float that happens to be whole would read back as an integer: mark it.
    else if (auto* f = std::get_if<float>(&value)) doc[key] = OrderedJson{{"float", *f}};
    else doc[key] = std::get<std::string>(value);
  }
  if (!WriteFileAtomic(m_path, doc.dump(2) + "\n")) {
    Log::Error("Could not write preferences file {}", m_path);
    return false;
  }
  m_dirty = false;
  return true;
}

namespace {
PreferenceStore*& Installed() {
  static PreferenceStore* store = nullptr;
  return store;
}
}  // namespace

void Preferences::Install(PreferenceStore* store) { Installed() = store; }
PreferenceStore& Preferences::Store() {
  static PreferenceStore inMemory{""};
  return Installed() ? *Installed() : inMemory;
}

}  // namespace wm
