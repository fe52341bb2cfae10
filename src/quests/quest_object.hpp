#pragma once
// QuestObject: the quest part of a scene object (an item, a door, a puzzle prop). `questID`
// names the quest (0: none); the two flags say whether its hint group has been shown and
// whether its puzzle is solved. Neither flag is cleared in play. Saved under
// "QuestObject_<object name>"; items and doors write the same four fields in their own records.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/engine.hpp"
#include "save/saveable.hpp"

class QuestObject : public wm::Component, public ISaveable {
  WM_COMPONENT(QuestObject, wm::Component)
 public:
  int32_t questID = 0;
  bool isShowHintActive = false;
  bool isCompleteQuest = false;
  SaveDateTime TimeActive{};  // local time its hint group was activated through this object

  std::string GetKey() const override { return "QuestObject_" + GetGameObject().Name(); }
  std::optional<SaveRecord> OnSave() override;
  void OnLoad() override;
  // A door calls it on creation when it has a quest; nothing to do yet.
  virtual void SubcribleQuest() {}

 protected:
  // The four quest fields, as every quest-bearing record carries them.
  void WriteQuestFields(SaveRecord& record) const;
  void ReadQuestFields(const SaveRecord& record);
};

// A plain quest component for puzzle props (a class, despite its name).
class IQuestObject : public QuestObject {
  WM_COMPONENT(IQuestObject, QuestObject)
};
