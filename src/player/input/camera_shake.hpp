#pragma once
// CameraShake (on the camera): jolts the camera's local position for a while.
//
//   StartRoutine(camShake->Shake(0.4f, 0.05f));   // a routine of the caller
//
// Each frame of the shake puts the camera at a random horizontal and vertical offset of up
// to `magnitude` around its local origin (replacing x and y, not adding to them), keeping
// its depth; the shake runs for `duration` seconds of game time. When the shake ends, or is
// cut short because the routine's owner was switched off or destroyed, the camera returns
// to where it rested. Overlapping shakes share that rest position: the camera goes back
// when the last one ends.
#include "platform/core/engine.hpp"

class CameraShake : public wm::Component {
  WM_COMPONENT(CameraShake, wm::Component)
 public:
  wm::Routine Shake(float duration, float magnitude);
  bool IsShaking() const { return m_shakes > 0; }

 private:
  friend struct ShakeGuard;
  int m_shakes = 0;  // shakes running
  wm::Vec3 m_rest;   // local position before the first of them
};
