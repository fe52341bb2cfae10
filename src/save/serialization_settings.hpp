#pragma once
// Where the game saves and whether it reads its save back (a configuration
// asset, referenced by SaveLoadGameHandle in the start-up scene).
//
// EncryptData: when set, the save file is never read (so nothing is ever
// restored); saving still writes plain JSON. EncryptionKey is not used.
// runtimeSaveablePaths: templates of saveables spawned at run time, by path;
// the game registers none and reads none.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"
#include "save/serialization_path.hpp"

struct SaveablePath {
  WM_RECORD(SaveablePath)
  std::string path;
  std::string prefab;  // resource path of the template
};

struct SerializationSettings {
  WM_RECORD(SerializationSettings)
  bool EncryptData = false;
  SerializationPath SerializePath = SerializationPath::GameDataPath;
  std::string EncryptionKey;
  std::vector<SaveablePath> runtimeSaveablePaths;

  // SerializationTool::GetSerializationPath(SerializePath).
  std::optional<std::string> GetSerializationPath() const;

  // Lookups over the registry; the first matching entry, or none. A template's
  // name is the last part of its resource path.
  std::optional<std::string> GetPathOfTemplate(const std::string& prefab) const;
  std::optional<std::string> GetNameOfTemplate(const std::string& path) const;
  std::optional<std::string> GetTemplateByPath(const std::string& path) const;
  std::optional<std::string> GetTemplateByName(const std::string& name) const;
};
