#pragma once
// Where OnLoad fetches records from: the save orchestration implements this and
// installs itself as the current source. With no source installed every saveable
// reads "no record" and keeps the state its scene gave it.
#include <optional>
#include <string>

#include "save/save_record.hpp"

class ISaveRecordSource {
 public:
  virtual ~ISaveRecordSource() = default;
  // The record stored under `key`, or none.
  virtual std::optional<SaveRecord> LoadGameDataByKey(const std::string& key) = 0;

  // The process-wide source (main thread); null: none.
  static ISaveRecordSource* Current();
  static void SetCurrent(ISaveRecordSource* source);
  // The current source's record under `key`; none without a source.
  static std::optional<SaveRecord> Fetch(const std::string& key);
};
