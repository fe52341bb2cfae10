/*
 * Wraps the base pick-up and drop so that the flame is lit on the way into the hand and put out on
 * the way back.
 */
#include "world/items/lighter.hpp"

#include "audio/audio_manager.hpp"
#include "platform/render/mesh_renderer.hpp"

WM_REGISTER_COMPONENT(Lighter) { r.Field("light", &Lighter::light).Field("soundName", &Lighter::soundName); }

namespace {
// The flame: the light and the glowing models on its object.
void SetFlame(wm::Light* light, bool on) {
  if (!light) return;
  light->SetEnabled(on);
  // Reaches only renderers on the light's own object; those on its children are not switched.
  for (wm::MeshRenderer* mesh : light->GetGameObject().GetComponents<wm::MeshRenderer>()) mesh->SetEnabled(on);
}
}  // namespace

wm::GameObject* Lighter::Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                             wm::Transform* charactorPos) {
  if (!holdItemPosition) return itemCarring;  // not a pick-up: no flame
  SetFlame(light.Get(), true);
  // Played before the base call moves the lighter, so it sounds from where the lighter lay.
  if (!soundName.empty()) AudioManager::PlaySound(soundName, GetTransform().Position());
  return ItemBase::Use(itemCarring, holdItemPosition, charactorPos);
}

void Lighter::Drop(wm::Transform* dropItemPoint) {
  SetFlame(light.Get(), false);
  ItemBase::Drop(dropItemPoint);
}
