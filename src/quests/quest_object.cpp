/*
 * Carries a quest object's number, flags and activation time to and from a save record. OnSave
 * writes a fresh record, and OnLoad fetches the one stored under the object's key; the write and
 * read functions must agree on the member names.
 */
#include "quests/quest_object.hpp"

#include "save/save_record_source.hpp"

// TimeActive is not registered here, so it is set by a loaded record or when the quest is
// activated.
WM_REGISTER_COMPONENT(QuestObject) {
  r.Field("questID", &QuestObject::questID)
      .Field("isShowHintActive", &QuestObject::isShowHintActive)
      .Field("isCompleteQuest", &QuestObject::isCompleteQuest);
}

WM_REGISTER_COMPONENT(IQuestObject) {}

std::optional<SaveRecord> QuestObject::OnSave() {
  SaveRecord record;
  WriteQuestFields(record);
  return record;
}

void QuestObject::OnLoad() {
  // With no record under the key, the object keeps its present values.
  if (auto record = ISaveRecordSource::Fetch(GetKey())) ReadQuestFields(*record);
}

void QuestObject::WriteQuestFields(SaveRecord& record) const {
  record.Set("questID", questID)
      .Set("isShowHintActive", isShowHintActive)
      .Set("isCompleteQuest", isCompleteQuest)
      .Set("TimeActive", TimeActive);
}

// A member that is missing (an older save) keeps the scene's value.
void QuestObject::ReadQuestFields(const SaveRecord& record) {
  // A saved number replaces the scene's, so lookups by quest number follow the save after loading.
  if (auto v = record.GetInt("questID")) questID = *v;
  if (auto v = record.GetBool("isShowHintActive")) isShowHintActive = *v;
  if (auto v = record.GetBool("isCompleteQuest")) isCompleteQuest = *v;
  if (auto v = record.GetDateTime("TimeActive")) TimeActive = *v;
}
