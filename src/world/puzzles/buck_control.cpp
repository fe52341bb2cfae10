/*
 * Lets the stick bring the doll down once and otherwise shows a hint while the doll still hangs.
 * The carried object is handed back in every case, so the stick stays in hand.
 */
#include "world/puzzles/buck_control.hpp"

#include "core/game_manager.hpp"
#include "quests/quest_object.hpp"
#include "world/items/stick_item.hpp"

WM_REGISTER_COMPONENT(BuckControl) {
  r.Field("doll", &BuckControl::doll)
      .Field("timeShowHelpText", &BuckControl::timeShowHelpText)
      .Field("isDisable", &BuckControl::isDisable);
}

wm::GameObject* BuckControl::Use(wm::GameObject* itemCarring, wm::Transform*, wm::Transform*) {
  if (itemCarring && itemCarring->GetComponent<StickItem>() && !isDisable) {
    if (wm::GameObject* d = doll.Get()) d->GetTransform().SetPosition(itemCarring->GetTransform().Position());
    // Emptying the reference also ends the hint: after this, a use enters neither branch.
    doll = nullptr;
    isDisable = true;
    if (auto* quest = GetGameObject().GetComponent<QuestObject>()) quest->isCompleteQuest = true;
  } else if (doll.Get()) {
    if (GameManager* gm = GameManager::_instance.Get()) gm->ShowHelpTextProcess("InteractiveRabbit", timeShowHelpText);
  }
  return itemCarring;
}
