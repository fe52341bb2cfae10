#pragma once
// LocationView: the on-screen marker of a hint. It follows the quest object chosen
// with "Show" and shows the player's distance to it in whole metres, kept inside
// the screen (an object behind the player pins it to the left or right edge),
// until the player is within a metre or the object is gone.
#include "platform/core/engine.hpp"

namespace wm {
class Camera;
class Label;
}  // namespace wm

class LocationView : public wm::Component {
  WM_COMPONENT(LocationView, wm::Component)
 public:
  static constexpr float kArriveDistance = 1;  // metres

  wm::Ref<wm::GameObject> objectForShowHint;
  bool isShow = false;
  wm::Ref<wm::Camera> mainCam;     // the game camera (the main one when unset)
  wm::Ref<wm::GameObject> player;  // the player's object
  wm::Ref<wm::Label> textDistance;
  wm::Vec2 myRect;                 // its own size, reference pixels, taken when created
  wm::Vec3 screenPos;              // reference pixels, y up
  float distance = 0;

  // Starts tracking the quest object with quest number `id` (none found: no marker).
  void ShowHint(int32_t id);

 protected:
  void OnCreated() override;
  void OnLateFrame() override;

 private:
  void PlaceAt(wm::Vec2 at);
};
