#include "quests/quest_object.hpp"

WM_REGISTER_COMPONENT(QuestObject) {
  r.Field("questID", &QuestObject::questID)
      .Field("isShowHintActive", &QuestObject::isShowHintActive)
      .Field("isCompleteQuest", &QuestObject::isCompleteQuest);
}
