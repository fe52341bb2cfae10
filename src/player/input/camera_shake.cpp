#include "player/input/camera_shake.hpp"

#include "ui/comfort_settings.hpp"

WM_REGISTER_COMPONENT(CameraShake) {}

// One running shake. It lives in the routine's frame, so its destructor runs however the
// routine ends; it reaches the camera through a reference, as the routine may outlive it.
struct ShakeGuard {
  wm::Ref<CameraShake> shaker;
  explicit ShakeGuard(CameraShake& s) : shaker(&s) {
    if (s.m_shakes++ == 0) s.m_rest = s.GetTransform().LocalPosition();
  }
  ShakeGuard(const ShakeGuard&) = delete;
  ShakeGuard& operator=(const ShakeGuard&) = delete;
  ~ShakeGuard() {
    if (CameraShake* s = shaker.Get(); s && --s->m_shakes == 0) s->GetTransform().SetLocalPosition(s->m_rest);
  }
};

wm::Routine CameraShake::Shake(float duration, float magnitude) {
  ShakeGuard guard(*this);
  magnitude *= ComfortSettings::ShakeScale();  // the "reduce camera shake" setting
  float elapsed = 0;
  while (elapsed < duration) {
    CameraShake* s = guard.shaker.Get();
    if (!s) co_return;
    s->GetTransform().SetLocalPosition(
        {wm::Random::Range(-1.0f, 1.0f) * magnitude, wm::Random::Range(-1.0f, 1.0f) * magnitude, s->m_rest.z});
    elapsed += wm::Time::DeltaTime();
    co_await wm::NextFrame{};
  }
}
