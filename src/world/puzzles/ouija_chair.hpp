#pragma once
// OuijaChair: one chair around the Ouija table, waiting for the object named
// `requireItemName`. Given it, the chair takes it (dropped here and destroyed), shows its own
// copy (`itemDisplay`), stops being aimed at and tells the table; anything else shows the
// chair's help text. Saved under "<object name>_<requireItemName>".
// The chair object also carries a QuestObject: using it opens the table's hint group, which
// the table completes when the whole puzzle is done.
#include <string>

#include "platform/core/engine.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "save/saveable.hpp"
#include "world/items/i_use.hpp"
#include "world/puzzles/ouija_table.hpp"

class OuijaChair : public wm::Component, public IUse, public ISaveable {
  WM_COMPONENT(OuijaChair, wm::Component)
 public:
  wm::Ref<wm::GameObject> itemDisplay;  // without one the chair cannot be aimed at
  std::string requireItemName;          // scene-object name, exact
  wm::Ref<wm::BoxCollider> boxCollider;
  wm::Ref<OuijaTable> ouijaTable;
  std::string helpText;  // term of the refusal
  bool isActive = false;

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;

  std::string GetKey() const override { return GetGameObject().Name() + "_" + requireItemName; }
  std::optional<SaveRecord> OnSave() override;
  void OnLoad() override;

 protected:
  void OnCreated() override;

 private:
  void ShowItem();
  // The tester's jump: the chair is filled without its object (counts again when already filled).
  void OnActiveAllOutjaDeskProcess();
  wm::Subscriptions m_subs;
};
