#pragma once
// Records handed to OnLoad in tests: a saveable's record by its key, as the save store would.
#include <map>
#include <optional>
#include <string>

#include "save/save_record_source.hpp"

namespace wm::test {

class RecordSource : public ISaveRecordSource {
 public:
  std::optional<SaveRecord> LoadGameDataByKey(const std::string& key) override {
    auto it = records.find(key);
    return it == records.end() ? std::nullopt : std::optional<SaveRecord>(it->second);
  }
  std::map<std::string, SaveRecord> records;
};

}  // namespace wm::test
