/*
 * Keeps settings in a map in memory and moves them to and from one JSON file. The constructor
 * loads the file once; after that the getters and setters touch only the map, and a change raises
 * m_dirty, without which Save writes nothing. An unreadable file leaves its reason in m_readError,
 * which blocks Save for the rest of the store's life. The static Preferences calls forward to the
 * installed store, or to one without a file.
 */
#include "platform/io/preferences.hpp"

#include <cmath>
#include <limits>

#include "platform/core/log.hpp"
#include "platform/io/file_io.hpp"
#include "platform/io/json.hpp"

namespace wm {

namespace {

std::string Cut(const std::string& text) {
  if (text.size() <= PreferenceStore::kLoggedLength) return text;
  return text.substr(0, PreferenceStore::kLoggedLength) + "...";
}

// Why a stored value cannot be used, or empty.
std::string Unusable(const Json& value) {
  auto shown = [&] {
    return value.is_structured() ? std::string(value.is_array() ? "a list" : "an object") : Cut(value.dump());
  };
  // True for signed and unsigned numbers alike. Each is compared in its own type, as a large
  // uint64_t read as int64_t would turn negative. 3000000000 is refused, -2147483648 is accepted.
  if (value.is_number_integer()) {
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                          : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    return fits ? "" : shown() + " is outside the 32-bit integer range";
  }
  if (value.is_number_float()) {
    // Read as a double so that the test comes before any narrowing: 1e39 parses, but lies beyond
    // the largest float, about 3.4e38.
    const double d = value.get<double>();
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()
               ? ""
               : shown() + " is outside the 32-bit float range";
  }
  if (value.is_string()) return "";
  return shown() + " is not an integer, a float or a string";
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : m_path(std::move(path)) {
  if (!m_path.empty()) Load();
}

void PreferenceStore::Load() {
  if (size_t stale = RemoveStaleTemporaries(m_path))
    Log::Info("Removed {} unfinished write(s) of {} left by a run that was stopped", stale, m_path);
  std::string readError;
  auto text = ReadTextFile(m_path, &readError);
  if (!text) {
    if (readError.empty()) return;  // first run
    m_readError = readError;
    Log::Error("Preferences file {} cannot be read ({}); running on the defaults, and the file will not be "
               "written over",
               m_path, readError);
    return;
  }
  Json doc;
  std::string error;
  bool ok = ParseJson(*text, doc, error);
  if (ok && !doc.is_object()) {
    ok = false;
    error = "the top level is not an object";
  }
  if (!ok) {
    // Moving the file frees the path. m_readError stays empty here, so a later Save can write a
    // fresh file.
    std::string aside = MoveAside(m_path);
    Log::Warn("Preferences file {} is damaged ({}); using defaults. The damaged file was kept as {}", m_path, error,
              aside.empty() ? "(could not be moved)" : aside);
    return;
  }
  // One bad value costs its own key only: the player's other settings load.
  int dropped = 0;
  for (auto& [key, entry] : doc.items()) {
    // {"float": 2.5} is the form Save gives every float. An object with other or further members
    // is not unwrapped, and Unusable then rejects it.
    const bool marked = entry.is_object() && entry.size() == 1 && entry.contains("float");
    const Json& value = marked ? entry["float"] : entry;
    std::string why = Unusable(value);
    // Unusable accepts strings, so {"float": "x"} would pass it and be stored as a string.
    if (why.empty() && marked && !value.is_number()) why = "a marked float holds no number";
    if (!why.empty()) {
      Log::Warn("Preferences file {}: \"{}\": {}; its default is used", m_path, Cut(key), why);
      ++dropped;
      continue;
    }
    // The mark is tested before the integer case: {"float": 2} holds a JSON integer but must be
    // stored as a float, or GetFloat would not find it.
    if (value.is_string()) m_values[key] = value.get<std::string>();
    else if (marked || value.is_number_float()) m_values[key] = value.get<float>();
    else m_values[key] = value.get<int32_t>();
  }
  if (dropped > 0) {
    // Dropped keys never enter m_values, so the next Save that writes leaves them out of the file;
    // the copy preserves them.
    std::string copy = CopyAside(m_path);
    Log::Warn("Preferences file {}: {} value(s) could not be used; the file as it was is kept as {}", m_path,
              dropped, copy.empty() ? "(could not be copied)" : copy);
  }
}

// The getters match the stored type exactly and never convert. A key stored as an integer gives
// GetFloat its fallback, even though Has is true.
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
  if (!std::isfinite(v)) {  // JSON has no number for it; the key keeps what it had
    Log::Warn("Preference \"{}\": {} is not a finite number; not stored", Cut(key), v);
    return;
  }
  m_values[key] = v;
  m_dirty = true;
}
void PreferenceStore::SetString(const std::string& key, const std::string& v) {
  m_values[key] = v;
  m_dirty = true;
}
// `|=` keeps an earlier unsaved change pending; erasing an absent key does not cause a write by
// itself.
void PreferenceStore::Delete(const std::string& key) { m_dirty |= m_values.erase(key) > 0; }
void PreferenceStore::DeleteAll() {
  m_dirty |= !m_values.empty();
  m_values.clear();
}

bool PreferenceStore::Save() {
  // A store without a path reports success and keeps m_dirty as it is.
  if (!m_dirty || m_path.empty()) return true;
  if (!m_readError.empty()) {
    if (!m_refusalLogged)
      Log::Error("Preferences file {} is not written: it exists but could not be read ({}); changes stay in memory",
                 m_path, m_readError);
    m_refusalLogged = true;
    return false;
  }
  OrderedJson doc = OrderedJson::object();
  for (auto& [key, value] : m_values) {
    if (auto* i = std::get_if<int32_t>(&value)) doc[key] = *i;
    // A float that happens to be whole would read back as an integer: mark it.
    else if (auto* f = std::get_if<float>(&value)) doc[key] = OrderedJson{{"float", *f}};
    else doc[key] = std::get<std::string>(value);
  }
  std::string error;
  if (!WriteFileAtomic(m_path, doc.dump(2) + "\n", &error)) {
    // m_dirty stays set, so the next Save tries again. Comparing with the last reason logs a
    // repeated failure once, but a new reason is logged again.
    if (error != m_lastWriteError) Log::Error("Could not write preferences file {} ({})", m_path, error);
    m_lastWriteError = error;
    return false;
  }
  if (!m_lastWriteError.empty()) Log::Info("Preferences file {} written again", m_path);
  m_lastWriteError.clear();
  m_dirty = false;
  return true;
}

namespace {
PreferenceStore*& Installed() {
  static PreferenceStore* store = nullptr;
  return store;
}
}  // namespace

// Only the pointer is kept: the caller owns the store and must keep it alive while it is
// installed. Null goes back to the in-memory store, and no values move between the two.
void Preferences::Install(PreferenceStore* store) { Installed() = store; }
PreferenceStore& Preferences::Store() {
  static PreferenceStore inMemory{""};
  return Installed() ? *Installed() : inMemory;
}

}  // namespace wm
