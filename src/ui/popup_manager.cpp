/*
 * Finds the tagged canvas before the base class's creation code runs, then puts copies of popup
 * templates on it. The search is made at creation, and LoadInResources relies on its result.
 */
#include "ui/popup_manager.hpp"

#include "platform/io/resources.hpp"
#include "platform/scene/scene_builder.hpp"

WM_REGISTER_COMPONENT(PopupManager) {}

void PopupManager::OnCreated() {
  FindCanvas();
  UIBase::OnCreated();
}

void PopupManager::FindCanvas() {
  wm::GameObject* canvas = GetWorld().FindWithTag("Canvas");
  obj = canvas;
  uiCanvas = canvas ? canvas->GetComponent<wm::RectLayout>() : nullptr;
}

wm::GameObject* PopupManager::LoadInResources(const std::string& popupName) {
  wm::GameObject* parent = obj.Get() ? obj.Get() : (uiCanvas.Get() ? &uiCanvas.Get()->GetGameObject() : nullptr);
  // A missing canvas ends the same way as a missing template: the path is logged and the caller
  // gets null.
  if (!wm::Resources::LoadJson(popupName) || !parent) {
    wm::Log::Error("LoadInResources {}", popupName);
    return nullptr;
  }
  wm::GameObject* copy = wm::InstantiatePrefab(popupName, parent);
  if (!copy) {
    wm::Log::Error("LoadInResources {}", popupName);
    return nullptr;
  }
  copy->GetTransform().SetLocalPosition({0, 0, 0});
  copy->GetTransform().SetLocalScale({1, 1, 1});
  return copy;
}
