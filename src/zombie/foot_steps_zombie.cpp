/*
 * Measures how far the object moves each frame and plays a footstep whenever a full stride has
 * built up.
 */
#include "zombie/foot_steps_zombie.hpp"

#include "audio/audio_manager.hpp"

WM_REGISTER_COMPONENT(FootStepsZombie) {
  r.Field("clipsWalk", &FootStepsZombie::clipsWalk).Field("clipsRun", &FootStepsZombie::clipsRun);
  r.Field("soundName", &FootStepsZombie::soundName).Field("strideLength", &FootStepsZombie::strideLength);
}

void FootStepsZombie::Step() { AudioManager::PlaySound(soundName, GetTransform().Position()); }

void FootStepsZombie::OnCreated() { m_last = GetTransform().Position(); }

void FootStepsZombie::OnFrame() {
  const wm::Vec3 now = GetTransform().Position();
  wm::Vec3 moved = now - m_last;
  // Height changes are left out, so falling or being lifted adds no steps.
  moved.y = 0;
  m_last = now;
  if (strideLength <= 0) return;
  m_walked += moved.Length();
  if (m_walked < strideLength) return;
  // The excess is dropped: reaching 0.9 with a stride of 0.8 restarts from 0, not 0.1.
  m_walked = 0;
  Step();
}
