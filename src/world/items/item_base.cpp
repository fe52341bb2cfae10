/*
 * Moves an item between lying in the world and hanging from a hold point by switching its parent,
 * physics, collider, layers and outline together. Creation caches the components along with the
 * resting parent, rotation and scale. A pick-up applies the hold pose, each carried frame applies
 * it again, and a drop puts the resting values back. Saving and loading go through a record found
 * by the item's key.
 */
#include "world/items/item_base.hpp"
#include "ui/comfort_settings.hpp"

#include <stdexcept>

#include "platform/render/light.hpp"
#include "player/player_controller.hpp"
#include "save/save_record_source.hpp"

WM_REGISTER_COMPONENT(ItemBase) {
  r.Field("configPositionModel", &ItemBase::configPositionModel)
      .Field("configRotationModel", &ItemBase::configRotationModel)
      .Field("configScaleModel", &ItemBase::configScaleModel);
}

void ItemBase::OnCreated() {
  wm::GameObject& self = GetGameObject();
  model = self.Child(0);
  if (!model.Get()) {
    wm::Log::Error("Model not found in parent object ('{}')", self.Path());
    // Falling back to the item itself keeps `model` set, so the lookups below can dereference it.
    model = &self;
  }
  isUsing = false;
  parent = self.Parent();
  rigid = self.GetComponent<wm::Rigidbody>();
  modelCollider = model->GetComponent<wm::BoxCollider>();
  // Every item lying in the world is outlined: a model without its own highlight gets the
  // default one.
  outLineModel = model->GetComponent<wm::Outline>();
  if (!outLineModel.Get()) outLineModel = &model->AddComponent<wm::Outline>();
  if (ComfortSettings::HighContrastOutline()) {  // the setting for players who do not see the colour
    outLineModel->color = ComfortSettings::kHighContrastOutline;
    outLineModel->width = ComfortSettings::kHighContrastOutlineWidth;
  }
  const wm::Transform& t = GetTransform();
  // Zero stands for "not configured" and is tested on the whole vector: (0, 90, 0) is kept, while
  // (0, 0, 0) becomes the item's own rotation.
  if (configRotationModel == wm::Vec3{}) configRotationModel = t.LocalEulerAngles();
  if (configScaleModel == wm::Vec3{}) configScaleModel = t.LocalScale();
  oldScaleModel = t.LocalScale();
  oldRotationModel = t.LocalEulerAngles();
}

void ItemBase::OnFrame() {
  if (isUsing) ApplyHoldPose();
}

void ItemBase::ApplyHoldPose() {
  wm::Transform& t = GetTransform();
  t.SetLocalPosition(configPositionModel);
  t.SetLocalEulerAngles(configRotationModel);
  t.SetLocalScale(configScaleModel);
}

wm::GameObject* ItemBase::Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition, wm::Transform*) {
  if (!holdItemPosition) return itemCarring;
  try {
    if (itemCarring && itemCarring->GetComponent<ItemBase>()) {
      // The swap runs before this method changes the new item, so a missing player throws with its
      // parent, physics and layers as they were; the catch logs it and returns none.
      PlayerController* player = PlayerController::Instance.Get();
      if (!player) throw std::runtime_error("a swap needs the player to drop '" + itemCarring->Name() + "'");
      player->DropItem();
    }
    if (wm::Rigidbody* body = rigid.Get()) {
      body->SetKinematic(true);
      body->SetUseGravity(true);
    }
    if (wm::BoxCollider* collider = modelCollider.Get()) collider->SetEnabled(false);
    wm::GameObject& self = GetGameObject();
    self.SetParent(&holdItemPosition->GetGameObject(), true);
    GetTransform().SetLocalPosition({});
    isUsing = true;
    ApplyHoldPose();
    self.SetLayer(kHeldItemLayer);
    if (wm::Outline* outline = outLineModel.Get()) outline->SetEnabled(false);
    if (wm::GameObject* m = model.Get()) ChangeLayersRecursively(*m, kHeldItemLayer);
    OnPickUpItem.Raise();
    return &self;
  } catch (const std::exception& e) {
    wm::Log::Error("ItemBase: picking up '{}': {}", GetGameObject().Path(), e.what());
    return nullptr;
  }
}

void ItemBase::Drop(wm::Transform* dropItemPoint) {
  if (wm::BoxCollider* collider = modelCollider.Get()) collider->SetEnabled(true);
  wm::GameObject& self = GetGameObject();
  // The parent goes back first because the old rotation and scale are local to it; written before
  // the move, they would be relative to the hold point.
  self.SetParent(parent.Get(), true);
  if (dropItemPoint) GetTransform().SetPosition(dropItemPoint->Position());
  if (wm::Rigidbody* body = rigid.Get()) body->SetKinematic(false);
  self.SetLayer(kWorldItemLayer);
  isUsing = false;
  GetTransform().SetLocalScale(oldScaleModel);
  GetTransform().SetLocalEulerAngles(oldRotationModel);
  if (wm::GameObject* m = model.Get()) ChangeLayersRecursively(*m, kWorldItemLayer);
  if (wm::Outline* outline = outLineModel.Get()) outline->SetEnabled(true);
  OnDropItem.Raise();
}

void ItemBase::ChangeLayersRecursively(wm::GameObject& model, int layer) {
  model.SetLayer(layer);
  for (auto& child : model.Children()) {
    // Skipping a child with a Light skips its whole subtree too, since the recursion never enters
    // it.
    if (!child || child->GetComponent<wm::Light>()) continue;
    ChangeLayersRecursively(*child, layer);
  }
}

std::optional<SaveRecord> ItemBase::OnSave() {
  SaveRecord record;
  // A world position, written back as one on load, so the saved value does not depend on the
  // parent.
  record.Set("position", GetTransform().Position());
  wm::Rigidbody* body = rigid.Get();
  record.Set("isKinematic", body ? body->isKinematic : false);
  WriteQuestFields(record);
  return record;
}

void ItemBase::OnLoad() {
  std::optional<SaveRecord> record = ISaveRecordSource::Fetch(GetKey());
  if (!record) {
    wm::Destroy(&GetGameObject());
    return;
  }
  // Position and kinematic flag are each applied only if the record holds them; otherwise the
  // current value stays.
  if (auto p = record->GetVec3("position")) GetTransform().SetPosition(*p);
  if (auto k = record->GetBool("isKinematic"))
    if (wm::Rigidbody* body = rigid.Get()) body->SetKinematic(*k);
  ReadQuestFields(*record);
}
