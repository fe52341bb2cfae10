/*
 * Describes the save settings to the reflection layer, checks them, and answers lookups between a
 * template's path, prefab and name. The lookups are linear scans that return the first match in
 * list order. CheckSettings refuses repeated paths, so a lookup by path has at most one answer in
 * settings that passed it.
 */
#include "save/serialization_settings.hpp"

#include "platform/io/json_checked.hpp"
#include "save/serialization_tool.hpp"

WM_REGISTER_RECORD(SaveablePath) { r.Field("path", &SaveablePath::path).Field("prefab", &SaveablePath::prefab); }

namespace {

// A folder the store knows and prefabs named by plain paths, each once: a setting outside them
// would run the whole game saving nothing.
std::string CheckSettings(const SerializationSettings& s) {
  if (!SerializationTool::GetSerializationPath(s.SerializePath))
    return "\"SerializePath\": " + std::to_string(static_cast<int32_t>(s.SerializePath)) + " names no save folder (0, 1 or 2)";
  for (size_t i = 0; i < s.runtimeSaveablePaths.size(); ++i) {
    const SaveablePath& e = s.runtimeSaveablePaths[i];
    const std::string at = "runtimeSaveablePaths[" + std::to_string(i) + "]: ";
    if (e.path.empty()) return at + "\"path\" is empty";
    if (std::string why = wm::CheckContentPath(e.prefab); !why.empty()) return at + "\"prefab\" '" + e.prefab + "': " + why;
    // Comparing with earlier entries only is enough to find each pair, and the message then names
    // the later one: with equal paths at 0 and 2, it reports entry 2.
    for (size_t j = 0; j < i; ++j)
      if (s.runtimeSaveablePaths[j].path == e.path) return at + "the path '" + e.path + "' is given twice";
  }
  // An empty text means the settings are accepted.
  return {};
}

}  // namespace

WM_REGISTER_RECORD(SerializationSettings) {
  r.Field("EncryptData", &SerializationSettings::EncryptData);
  r.Field("SerializePath", &SerializationSettings::SerializePath);
  r.Field("EncryptionKey", &SerializationSettings::EncryptionKey);
  r.Field("runtimeSaveablePaths", &SerializationSettings::runtimeSaveablePaths);
  r.Check(&CheckSettings);
}

namespace {
// "props/Door" gives "Door", and a prefab without a slash is its own name.
std::string NameOf(const std::string& prefab) {
  size_t slash = prefab.find_last_of('/');
  return slash == std::string::npos ? prefab : prefab.substr(slash + 1);
}
}  // namespace

std::optional<std::string> SerializationSettings::GetSerializationPath() const {
  return SerializationTool::GetSerializationPath(SerializePath);
}

// The check does not require prefabs to be unique; for one listed under two paths, the earlier
// path is returned.
std::optional<std::string> SerializationSettings::GetPathOfTemplate(const std::string& prefab) const {
  for (const auto& e : runtimeSaveablePaths)
    if (e.prefab == prefab) return e.path;
  return std::nullopt;
}
std::optional<std::string> SerializationSettings::GetNameOfTemplate(const std::string& path) const {
  for (const auto& e : runtimeSaveablePaths)
    if (e.path == path) return NameOf(e.prefab);
  return std::nullopt;
}
std::optional<std::string> SerializationSettings::GetTemplateByPath(const std::string& path) const {
  for (const auto& e : runtimeSaveablePaths)
    if (e.path == path) return e.prefab;
  return std::nullopt;
}
// Names can coincide although paths do not: with "a/Door" listed before "b/Door", "Door" returns
// "a/Door".
std::optional<std::string> SerializationSettings::GetTemplateByName(const std::string& name) const {
  for (const auto& e : runtimeSaveablePaths)
    if (NameOf(e.prefab) == name) return e.prefab;
  return std::nullopt;
}
