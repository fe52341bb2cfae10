/*
 * Keeps the process-wide pointer to the record source and fetches through it, marking each found
 * record with its key for later type warnings.
 */
#include "save/save_record_source.hpp"

namespace {
ISaveRecordSource* g_source = nullptr;
}

ISaveRecordSource* ISaveRecordSource::Current() { return g_source; }
void ISaveRecordSource::SetCurrent(ISaveRecordSource* source) { g_source = source; }

std::optional<SaveRecord> ISaveRecordSource::Fetch(const std::string& key) {
  if (!g_source) return std::nullopt;
  std::optional<SaveRecord> record = g_source->LoadGameDataByKey(key);
  if (record) record->SetOrigin(key);  // its typed reads name it
  return record;
}
