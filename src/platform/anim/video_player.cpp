#include "platform/anim/video_player.hpp"

#include <cmath>

#include "platform/anim/animation_system.hpp"

namespace wm {

WM_REGISTER_COMPONENT(VideoPlayer) {
  r.Field("clip", &VideoPlayer::clip).Field("length", &VideoPlayer::length).Field("still", &VideoPlayer::still);
  r.Field("playOnEnable", &VideoPlayer::playOnEnable).Field("loop", &VideoPlayer::loop);
  r.Field("unscaledTime", &VideoPlayer::unscaledTime);
}

namespace {
constexpr double kSlack = 1e-5;  // float frame-time sums fall a hair short of round numbers
}

void VideoPlayer::OnEnabled() {
  GetWorld().GetSystem<AnimationSystem>().Enrol(*this);
  if (playOnEnable) Play();
}

void VideoPlayer::OnDisabled() {
  if (auto* system = GetWorld().FindSystem<AnimationSystem>()) system->Withdraw(*this);
  Stop();
}

void VideoPlayer::Play() {
  if (m_playing) return;
  if (m_paused) {
    m_paused = false;
    m_playing = true;
    return;
  }
  if (m_time + kSlack >= length) m_time = 0;
  m_playing = true;
  m_startPending = true;
}

void VideoPlayer::Pause() {
  if (!m_playing) return;
  m_playing = false;
  m_paused = true;
}

void VideoPlayer::Stop() {
  m_playing = m_paused = m_startPending = false;
  m_time = 0;
}

void VideoPlayer::Advance(const TimeState& time) {
  if (!m_playing) return;
  float dt = unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
  if (m_startPending) m_startPending = false;
  else if (dt > 0) m_time += dt;
  else return;
  if (m_time + kSlack < length) return;

  if (loop && length > 0) {
    m_time = std::fmod(m_time, static_cast<double>(length));
    if (m_time + kSlack >= length) m_time = 0;
  } else {
    m_time = std::max(0.0f, length);
    m_playing = false;
  }
  GuardedAnimationCall(*this, "Video end observer", [&] { loopPointReached.Raise(); });
}

}  // namespace wm
