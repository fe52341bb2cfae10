#pragma once
// Lighter: burns while carried. Its flame (`light` and the models on its object, a child of the
// model that keeps its own layer) is lit at pick-up with `soundName` and goes out on a drop.
#include <string>

#include "platform/render/light.hpp"
#include "world/items/item_base.hpp"

class Lighter : public ItemBase {
  WM_COMPONENT(Lighter, ItemBase)
 public:
  wm::Ref<wm::Light> light;
  std::string soundName;

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
  void Drop(wm::Transform* dropItemPoint) override;
};
