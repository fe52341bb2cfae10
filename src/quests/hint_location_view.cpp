/*
 * Keeps a marker over a chosen quest object. ShowHint looks up the player and the target once, and
 * OnLateFrame then measures the distance, projects the target onto the 1280 by 720 canvas, limits
 * the result to the screen and writes it to the layout. The marker is hidden by moving it off the
 * canvas, not by switching its object off, so the frame update can bring it back.
 */
#include "quests/hint_location_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_controller.hpp"
#include "quests/quest_manager.hpp"

WM_REGISTER_COMPONENT(LocationView) {
  r.Field("mainCam", &LocationView::mainCam).Field("textDistance", &LocationView::textDistance);
}

namespace {
// The interface's reference canvas, on which the marker is placed.
constexpr float kCanvasWidth = 1280, kCanvasHeight = 720;
}  // namespace

void LocationView::OnCreated() {
  if (auto* layout = GetGameObject().GetComponent<wm::RectLayout>()) myRect = layout->size;
  // Parked at x 2560, a full canvas width beyond the right edge, until a hint is shown.
  PlaceAt({2 * kCanvasWidth, kCanvasHeight});
}

void LocationView::ShowHint(int32_t id) {
  PlayerController* controller = PlayerController::Instance.Get();
  player = controller ? &controller->GetGameObject() : nullptr;
  QuestManager* quests = QuestManager::Instance();
  QuestObject* target = quests ? quests->FindQuestObject(id) : nullptr;
  objectForShowHint = target ? &target->GetGameObject() : nullptr;
  // An unknown number also ends the tracking of an earlier target.
  isShow = target != nullptr;
}

void LocationView::OnLateFrame() {
  wm::GameObject* target = objectForShowHint.Get();
  wm::GameObject* body = player.Get();
  wm::Camera* camera = mainCam.Get() ? mainCam.Get() : wm::Camera::Main();
  // Tested every frame, because the target, the player or the camera may disappear while the
  // marker is tracking.
  if (!target || !isShow || !body || !camera) {
    PlaceAt({2 * kCanvasWidth, kCanvasHeight});
    return;
  }
  const wm::Vec3 from = body->GetTransform().Position(), to = target->GetTransform().Position();
  distance = (to - from).Length();
  // The cast drops the fraction, so 7.9 reads as 7.
  if (wm::Label* label = textDistance.Get()) label->text = std::to_string(static_cast<int>(distance));
  // The marker is still placed in this frame and is parked from the next one on.
  if (distance < kArriveDistance) isShow = false;
  const wm::Vec3 viewport = camera->WorldToViewportPoint(to);
  // Scales viewport fractions to canvas pixels: (0.5, 0.25) becomes (640, 180).
  screenPos = {viewport.x * kCanvasWidth, viewport.y * kCanvasHeight, viewport.z};
  const float halfW = myRect.x * 0.5f, halfH = myRect.y * 0.5f;
  // A negative dot product means the target lies behind the player's facing. The sides are then
  // swapped: x 400 goes to 1280 on the right, x 900 to half the marker's width on the left.
  if (wm::Dot(to - from, body->GetTransform().Forward()) < 0)
    screenPos.x = kCanvasWidth * 0.5f > screenPos.x ? kCanvasWidth : halfW;
  screenPos.x = std::clamp(screenPos.x, halfW, kCanvasWidth);
  // A marker 40 high stays between 20 and 700. std::clamp needs its lower bound not above the
  // upper, so the marker may not be taller than the canvas.
  screenPos.y = std::clamp(screenPos.y, halfH, kCanvasHeight - halfH);
  PlaceAt({screenPos.x, screenPos.y});
}

// Its layout is anchored at the bottom-left corner of the canvas.
void LocationView::PlaceAt(wm::Vec2 at) {
  auto* layout = GetGameObject().GetComponent<wm::RectLayout>();
  if (!layout) return;
  layout->anchorMin = layout->anchorMax = {0, 0};
  layout->offset = at;
}
