/*
 * Keeps the current source as a plain pointer it does not own; Fetch gives none when nothing is
 * installed.
 */
#include "save/save_record_source.hpp"

namespace {
ISaveRecordSource* g_source = nullptr;
}

ISaveRecordSource* ISaveRecordSource::Current() { return g_source; }
void ISaveRecordSource::SetCurrent(ISaveRecordSource* source) { g_source = source; }

std::optional<SaveRecord> ISaveRecordSource::Fetch(const std::string& key) {
  return g_source ? g_source->LoadGameDataByKey(key) : std::nullopt;
}
