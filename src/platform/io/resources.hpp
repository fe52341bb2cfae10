#pragma once
// Resources by path, from assets/resources/: "ScriptableObject/BossLevelConfig"
// is assets/resources/ScriptableObject/BossLevelConfig.json. A missing file, or
// one holding another type, loads as none. A damaged file, or a path that leaves the resources
// folder (absolute, "..") is a content error.
#include <memory>
#include <string>

#include "platform/core/reflect.hpp"
#include "platform/io/json.hpp"

namespace wm {

class Resources {
 public:
  template <typename T>
  static std::shared_ptr<const T> Load(const std::string& path) {
    return std::static_pointer_cast<const T>(LoadRecord(path, T::StaticType()));
  }
  // A configuration asset of `type` (its file's "type" member names it).
  static std::shared_ptr<const void> LoadRecord(const std::string& path, const RecordType& type);
  // The parsed file (prefabs); null when missing.
  static std::shared_ptr<const Json> LoadJson(const std::string& path);
  static std::string FilePath(const std::string& path);
  // Reads every configuration asset under resources/ (each file whose "type" names a record
  // type), so a broken one stops the game as it starts rather than when first used, which may
  // be far into play. Files of other types (prefabs) are read where they are used.
  static void CheckAll();
  static void ClearCache();
};

}  // namespace wm
