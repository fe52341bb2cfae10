#pragma once
// PopupManager: a popup that also knows the canvas (the object tagged
// "Canvas"), so it can place popups loaded from a resource path on it.
#include <string>

#include "ui/ui_base.hpp"

class PopupManager : public UIBase {
  WM_COMPONENT(PopupManager, UIBase)
 public:
  wm::Ref<wm::RectLayout> uiCanvas;  // the canvas' rectangle
  wm::Ref<wm::GameObject> obj;       // the canvas object

  // A copy of the popup template at `popupName` (a UIConstants path) on the
  // canvas, at its origin with scale one; null (and "LoadInResources <path>"
  // logged) when no template has that path.
  wm::GameObject* LoadInResources(const std::string& popupName);

 protected:
  void OnCreated() override;
  void FindCanvas();
};
