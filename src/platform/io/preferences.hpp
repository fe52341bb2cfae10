#pragma once
// The persistent key-value store: 32-bit integers, 32-bit floats and strings.
// One JSON file in the data folder, written atomically at the end of a frame in
// which something changed (and on Save/quit). A damaged file is reported, moved
// aside (kept, never overwritten) and the defaults are used.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace wm {

class PreferenceStore {
 public:
  // Loads `path` when it exists.
  explicit PreferenceStore(std::string path);

  bool Has(const std::string& key) const { return m_values.count(key) != 0; }
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int32_t v);
  void SetFloat(const std::string& key, float v);
  void SetString(const std::string& key, const std::string& v);
  void Delete(const std::string& key);
  void DeleteAll();

  bool Dirty() const { return m_dirty; }
  // Writes the file when changed; false when the write failed (kept dirty).
  bool Save();
  const std::string& FilePath() const { return m_path; }

 private:
  using Value = std::variant<int32_t, float, std::string>;
  void Load();
  std::string m_path;
  std::map<std::string, Value> m_values;
  bool m_dirty = false;
};

// The process-wide store the game's preference calls go to. The application
// installs one; without it a store in memory is used (nothing is written).
struct Preferences {
  static void Install(PreferenceStore* store);
  static PreferenceStore& Store();
  static bool Has(const std::string& key) { return Store().Has(key); }
  static int32_t GetInt(const std::string& key, int32_t fallback = 0) { return Store().GetInt(key, fallback); }
  static float GetFloat(const std::string& key, float fallback = 0.0f) { return Store().GetFloat(key, fallback); }
  static std::string GetString(const std::string& key, const std::string& fallback = "") {
    return Store().GetString(key, fallback);
  }
  static void SetInt(const std::string& key, int32_t v) { Store().SetInt(key, v); }
  static void SetFloat(const std::string& key, float v) { Store().SetFloat(key, v); }
  static void SetString(const std::string& key, const std::string& v) { Store().SetString(key, v); }
  static void Save() { Store().Save(); }
};

}  // namespace wm
