#pragma once
// QuestManager: answers questions over the quest flags of the loaded objects, activates a
// whole hint group when the player first uses one of its objects, and raises OnHasNewHint,
// which lights the hint button. One for the whole run (persistent); it saves nothing: the
// flags are saved by their objects. Nothing is cached between calls: each check and find
// enumerates the loaded quest objects again (they are few, and checks run on use or when the
// hint screen is built).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton_persistent.hpp"
#include "platform/core/engine.hpp"
#include "quests/hints_data.hpp"
#include "quests/quest_object.hpp"
#include "save/saveable.hpp"

class QuestManager : public SingletonPersistent<QuestManager>, public ISaveable {
  WM_COMPONENT(QuestManager, SingletonPersistent<QuestManager>)
 public:
  static inline wm::Signal<> OnHasNewHint;

  wm::Asset<HintsData> data;
  int32_t selectingID = 0;  // the group most recently activated; the hint screen opens on it
  std::vector<wm::Ref<QuestObject>> quests;

  // Every loaded QuestObject, active or not, in the world's order.
  void UpdateQuest();
  // The first loaded object with `id` as its quest number, or none.
  QuestObject* FindQuestObject(int32_t id);
  // Marks hint-active the first object of every entry of the first group listing `questObjID`.
  void SetQuestActive(int32_t questObjID);
  // Whether any object of group `dataID` is hint-active / complete (an empty group: never).
  bool CheckQuestActive(int32_t dataID);
  bool CheckQuestComplete(int32_t dataID);
  // "ButtonNotify" when `check`, then OnHasNewHint.
  void GetNewHintNotify(bool check);

  // After every use by the player: the used object's quest (on it, else on its parent)
  // activates its group the first time. Errors are logged, never thrown.
  static void ActivateOnUse(wm::GameObject& used);

  std::string GetKey() const override { return ""; }
  std::optional<SaveRecord> OnSave() override { return std::nullopt; }
  void OnLoad() override {}

 private:
  bool CheckDetailActive(int32_t id) const;
  bool CheckDetailComplete(int32_t id) const;
  const HintsDatabase* Group(int32_t dataID) const;
};
