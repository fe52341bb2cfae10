/*
 * Scans the loaded quest objects to answer whether a group is active or complete, and turns the
 * first use of an object into the activation of its group. ActivateOnUse finds the quest, sends
 * the notification and calls SetQuestActive, which maps the quest number to a group and flags its
 * objects. The `quests` list is shared working state: UpdateQuest refills it, and the two detail
 * checks read it as they find it, so a refresh must come first.
 */
#include "quests/quest_manager.hpp"

#include <chrono>

#include "audio/audio_manager.hpp"
#include "audio/sound_name_constant.hpp"
#include "platform/core/wall_clock.hpp"

WM_REGISTER_COMPONENT(QuestManager) {
  r.Field("data", &QuestManager::data).Field("selectingID", &QuestManager::selectingID);
}

void QuestManager::UpdateQuest() {
  quests.clear();
  for (QuestObject* q : GetWorld().FindObjectsOfType<QuestObject>(true)) quests.emplace_back(q);
}

QuestObject* QuestManager::FindQuestObject(int32_t id) {
  UpdateQuest();
  for (auto& ref : quests)
    if (QuestObject* q = ref.Get(); q && q->questID == id) return q;
  return nullptr;
}

// Groups are addressed by their position in the database, not by their `id` member; a position out
// of range gives null.
const HintsDatabase* QuestManager::Group(int32_t dataID) const {
  if (!data || dataID < 0 || size_t(dataID) >= data->Data.size()) return nullptr;
  return &data->Data[size_t(dataID)];
}

void QuestManager::SetQuestActive(int32_t questObjID) {
  if (!data) return;
  // The first group listing the number wins: if group 0 lists 3 and 4 and group 1 lists 4 and 5,
  // number 4 activates only group 0.
  for (size_t g = 0; g < data->Data.size(); ++g) {
    const HintsDatabase& group = data->Data[g];
    bool listed = false;
    for (const Content& c : group.contents) listed = listed || c.id == questObjID;
    if (!listed) continue;
    // HintObjContent compares its group with this value to select itself when the hint screen is
    // built.
    selectingID = int32_t(g);
    for (const Content& c : group.contents)
      if (QuestObject* q = FindQuestObject(c.id)) q->isShowHintActive = true;
    return;
  }
}

bool QuestManager::CheckQuestActive(int32_t dataID) {
  UpdateQuest();
  const HintsDatabase* group = Group(dataID);
  if (!group) return false;
  for (const Content& c : group->contents)
    if (CheckDetailActive(c.id)) return true;
  return false;
}

bool QuestManager::CheckQuestComplete(int32_t dataID) {
  UpdateQuest();
  const HintsDatabase* group = Group(dataID);
  if (!group) return false;
  // One complete entry is enough to make the whole group complete.
  for (const Content& c : group->contents)
    if (CheckDetailComplete(c.id)) return true;
  return false;
}

bool QuestManager::CheckDetailActive(int32_t id) const {
  for (auto& ref : quests)
    if (const QuestObject* q = ref.Get(); q && q->questID == id && q->isShowHintActive) return true;
  return false;
}

bool QuestManager::CheckDetailComplete(int32_t id) const {
  for (auto& ref : quests)
    if (const QuestObject* q = ref.Get(); q && q->questID == id && q->isCompleteQuest) return true;
  return false;
}

void QuestManager::GetNewHintNotify(bool check) {
  if (check) AudioManager::PlaySound(SoundNameConstant::NOTIFY_BUTTON, true, true);
  OnHasNewHint.Raise();
}

void QuestManager::ActivateOnUse(wm::GameObject& used) {
  try {
    QuestObject* quest = used.GetComponent<QuestObject>();
    // Only the direct parent is tried, not objects further up.
    if (!quest && used.Parent()) quest = used.Parent()->GetComponent<QuestObject>();
    // Number 0 counts as no quest, and an object already active or complete is not announced
    // again.
    if (!quest || quest->isShowHintActive || quest->questID == 0 || quest->isCompleteQuest) return;
    QuestManager* manager = Instance();
    // Caught below, so it ends as a log line and the caller carries on.
    if (!manager) throw std::runtime_error("no QuestManager in the game");
    manager->GetNewHintNotify(true);
    manager->SetQuestActive(quest->questID);
    // Only the used object gets the time; the others flagged with its group keep theirs.
    quest->TimeActive = wm::WallClock::Now();
  } catch (const std::exception& e) {
    wm::Log::Error("QuestManager: activating the quest of '{}': {}", used.Path(), e.what());
  }
}
