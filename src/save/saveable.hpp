#pragma once
// A component whose state goes into the save file under its own key. How
// saveables are found, keyed, saved and read back: the top of save/json_manager.hpp.
#include <optional>
#include <string>

#include "save/save_record.hpp"

class ISaveable {
 public:
  virtual ~ISaveable() = default;
  // The key of this component's record; stable across runs for the same scene object.
  virtual std::string GetKey() const = 0;
  // This component's record, or none. May change the component or write preferences first.
  virtual std::optional<SaveRecord> OnSave() = 0;
  // Fetches its own record (ISaveRecordSource::Fetch) and applies it; nothing when there is none.
  virtual void OnLoad() = 0;
};
