#pragma once
// Shared by the fuzz targets: a quiet engine that reads the project's own assets and never opens
// a device, so every input runs the same code a headless game would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/core/log.hpp"
#include "platform/io/data_folder.hpp"

namespace wm::fuzz {

inline void QuietEngine() {
  Log::SetConsoleLevel(LogLevel::Error);  // the fuzzer's own output stays readable
  AudioEngineSystem::SetDefaultBackend(BackendKind::Simulated);
  AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace wm::fuzz
