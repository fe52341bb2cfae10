#pragma once
// ItemBase: a loose object of the house that the player grabs, carries in front of the camera
// and drops again. Lying, it is on the world-item layer with its collider on and its outline
// shown; carried, it hangs from the player's hold point in its hold pose, on the held-item
// layer (which the interaction ray skips), kinematic, collider off, outline hidden.
//
// Layout: the item object carries its Rigidbody and its kind (a subclass); its first child is
// the model, with a BoxCollider, the MeshRenderer that draws it and its Outline (a model
// without one is given the default highlight, so every item lying in the world is outlined).
// Children of the model that hold a Light keep their own layer (a lighter's flame).
//
// Saved under "ItemBase_<object name>": position, kinematic flag and the quest fields. A
// continued game with no record for an item destroys it: it was used up before the save.
#include <optional>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/physics/components/rigidbody.hpp"
#include "platform/render/outline.hpp"
#include "quests/quest_object.hpp"
#include "world/items/i_drop.hpp"
#include "world/items/i_use.hpp"

class ItemBase : public QuestObject, public IUse, public IDrop {
  WM_COMPONENT(ItemBase, QuestObject)
 public:
  // Layers of an item in hand and of one lying in the world.
  static constexpr int kHeldItemLayer = 12;
  static constexpr int kWorldItemLayer = 11;

  static inline wm::Signal<> OnPickUpItem;  // after every pick-up
  static inline wm::Signal<> OnDropItem;    // after every drop

  // --- configuration: the hold pose under the hold point (zero rotation or scale: the
  // item's own at creation) ---
  wm::Vec3 configPositionModel;
  wm::Vec3 configRotationModel;
  wm::Vec3 configScaleModel;

  // --- state ---
  wm::Ref<wm::Rigidbody> rigid;
  wm::Vec3 oldRotationModel, oldScaleModel;  // restored on every drop
  wm::Ref<wm::GameObject> model;
  wm::Ref<wm::BoxCollider> modelCollider;
  wm::Ref<wm::Outline> outLineModel;
  wm::Ref<wm::GameObject> parent;  // where it returns on a drop (none: the scene's root)
  bool isUsing = false;

  // Picks the item up into `holdItemPosition`, first dropping an item the player carries
  // (a swap). Without a hold point (the boss) nothing happens. Returns the item, or none when
  // the pick-up failed (logged).
  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
  // Lets it go at `dropItemPoint` (none: where it is), under physics.
  void Drop(wm::Transform* dropItemPoint) override;
  // Puts `model` and every child below it without a Light on `layer`.
  static void ChangeLayersRecursively(wm::GameObject& model, int layer);

  std::string GetKey() const override { return "ItemBase_" + GetGameObject().Name(); }
  std::optional<SaveRecord> OnSave() override;
  void OnLoad() override;

 protected:
  void OnCreated() override;
  // While carried: the hold pose again (the hold point moves with the camera).
  void OnFrame() override;
  void ApplyHoldPose();
};
