#pragma once
// The persistent key-value store: 32-bit integers, 32-bit floats and strings.
// One JSON file in the data folder, written atomically at the end of a frame in
// which something changed (and on Save/quit). A player's settings survive bad
// input:
// - a file that does not parse is reported, moved aside (kept, never
//   overwritten) and the defaults are used;
// - a value that is not a 32-bit integer, a finite 32-bit float or a string is
//   dropped with a warning (its key reads as the caller's default); the other
//   keys load, and the file as it was is kept beside;
// - a file that exists but cannot be read is never written over: the run goes
//   on with the defaults in memory;
// - a non-finite float is never stored, so nothing writes null for a number;
// - a failing write is logged once, with the reason, not every frame.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace wm {

class PreferenceStore {
 public:
  // Loads `path` when it exists.
  explicit PreferenceStore(std::string path);

  // Keys and values longer than this are cut in log lines.
  static constexpr size_t kLoggedLength = 60;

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
  // Writes the file when changed; false when the write failed or is refused (kept dirty).
  bool Save();
  const std::string& FilePath() const { return m_path; }
  // The file existed but could not be read: it is never written over in this run.
  bool WriteRefused() const { return !m_readError.empty(); }

 private:
  using Value = std::variant<int32_t, float, std::string>;
  void Load();
  std::string m_path;
  std::map<std::string, Value> m_values;
  bool m_dirty = false;
  std::string m_readError;       // why an existing file could not be read
  std::string m_lastWriteError;  // logged once until a write succeeds
  bool m_refusalLogged = false;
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
