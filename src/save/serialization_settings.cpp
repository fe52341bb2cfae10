/*
 * Registers the settings' fields by name and answers lookups between a template's resource path,
 * its short name and its saveable path. The lookups scan runtimeSaveablePaths from the front,
 * compare whole strings exactly and return copies, so an empty list gives none.
 */
#include "save/serialization_settings.hpp"

#include "save/serialization_tool.hpp"

WM_REGISTER_RECORD(SaveablePath) { r.Field("path", &SaveablePath::path).Field("prefab", &SaveablePath::prefab); }

WM_REGISTER_RECORD(SerializationSettings) {
  r.Field("EncryptData", &SerializationSettings::EncryptData);
  r.Field("SerializePath", &SerializationSettings::SerializePath);
  r.Field("EncryptionKey", &SerializationSettings::EncryptionKey);
  r.Field("runtimeSaveablePaths", &SerializationSettings::runtimeSaveablePaths);
}

namespace {
// Gives the part after the last slash: "props/Lamp" becomes "Lamp", a path without a slash stays
// whole, and one that ends in a slash gives an empty name.
std::string NameOf(const std::string& prefab) {
  size_t slash = prefab.find_last_of('/');
  return slash == std::string::npos ? prefab : prefab.substr(slash + 1);
}
}  // namespace

std::optional<std::string> SerializationSettings::GetSerializationPath() const {
  return SerializationTool::GetSerializationPath(SerializePath);
}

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
std::optional<std::string> SerializationSettings::GetTemplateByName(const std::string& name) const {
  // Templates in different folders can share a name; the earlier entry then hides the later one.
  for (const auto& e : runtimeSaveablePaths)
    if (NameOf(e.prefab) == name) return e.prefab;
  return std::nullopt;
}
