#pragma once
// Maps a folder choice to the save folder: the data folder followed by the
// choice's suffix, ending with a separator. None for a value outside the enumeration.
#include <optional>
#include <string>

#include "save/serialization_path.hpp"

struct SerializationTool {
  static std::optional<std::string> GetSerializationPath(SerializationPath path);
};
