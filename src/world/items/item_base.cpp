#include "world/items/item_base.hpp"

#include "platform/physics/components/box_collider.hpp"
#include "platform/physics/components/rigidbody.hpp"
#include "player/player_controller.hpp"

WM_REGISTER_COMPONENT(ItemBase) {}

void ItemBase::OnCreated() { parent = GetGameObject().Parent(); }

wm::GameObject* ItemBase::Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition, wm::Transform*) {
  if (!holdItemPosition) return itemCarring;
  if (itemCarring && itemCarring->GetComponent<ItemBase>())
    if (PlayerController* p = PlayerController::Instance.Get()) p->DropItem();
  GetGameObject().SetParent(&holdItemPosition->GetGameObject());
  GetTransform().SetLocalPosition({});
  SetHeld(true);
  return &GetGameObject();
}

void ItemBase::Drop(wm::Transform* dropItemPoint) {
  GetGameObject().SetParent(parent.Get());
  if (dropItemPoint) GetTransform().SetPosition(dropItemPoint->Position());
  SetHeld(false);
}

void ItemBase::SetHeld(bool held) {
  isUsing = held;
  if (auto* rb = GetGameObject().GetComponent<wm::Rigidbody>()) rb->SetKinematic(held);
  if (wm::GameObject* model = GetGameObject().Child(0))
    if (auto* box = model->GetComponent<wm::BoxCollider>()) box->SetEnabled(!held);
  const int layer = held ? 12 : 11;
  GetGameObject().SetLayer(layer);
  if (wm::GameObject* model = GetGameObject().Child(0)) model->SetLayer(layer);
}
