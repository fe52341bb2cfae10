#pragma once
// ItemBase: a loose object the player grabs, carries under the hold point and drops.
// Minimal form the puzzles stand on until the items are in: pick-up, swap and drop.
// Layout: the item carries a Rigidbody; its first child is the model with a BoxCollider.
#include "platform/core/engine.hpp"
#include "quests/quest_object.hpp"
#include "world/items/i_drop.hpp"
#include "world/items/i_use.hpp"

class ItemBase : public QuestObject, public IUse, public IDrop {
  WM_COMPONENT(ItemBase, QuestObject)
 public:
  bool isUsing = false;

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
  void Drop(wm::Transform* dropItemPoint) override;

 protected:
  void OnCreated() override;

 private:
  void SetHeld(bool held);
  wm::Ref<wm::GameObject> parent;
};
