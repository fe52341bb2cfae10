#pragma once
// Which folder under the data folder holds the save file.
#include <cstdint>

enum class SerializationPath : int32_t {
  GamePath = 0,       // "/Wraithmoor/"
  GameDataPath = 1,   // "/Wraithmoor/Data/"
  GameSavesPath = 2,  // "/Wraithmoor/Data/SavedGame/"
};
