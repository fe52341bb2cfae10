/*
 * Joins the data folder's path and the choice's fixed suffix as they stand, which is why each
 * suffix brings its own leading slash.
 */
#include "save/serialization_tool.hpp"

#include "platform/io/data_folder.hpp"

std::optional<std::string> SerializationTool::GetSerializationPath(SerializationPath path) {
  const char* suffix = nullptr;
  switch (path) {
    case SerializationPath::GamePath: suffix = "/Wraithmoor/"; break;
    case SerializationPath::GameDataPath: suffix = "/Wraithmoor/Data/"; break;
    case SerializationPath::GameSavesPath: suffix = "/Wraithmoor/Data/SavedGame/"; break;
  }
  if (!suffix) return std::nullopt;
  return wm::DataFolder::Path() + suffix;
}
