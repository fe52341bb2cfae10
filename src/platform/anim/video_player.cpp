/*
 * Plays a picture sequence, or a still for a set length, by moving one clock. Advance() adds frame
 * time to it, and CurrentImage() works out the picture from it on demand, so nothing has to keep a
 * frame index in step. Enabling enrols the player with the animation system, which drives
 * Advance(); disabling withdraws it and resets the clock.
 */
#include "platform/anim/video_player.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_system.hpp"

namespace wm {

WM_REGISTER_RECORD(VideoFrame) { r.Field("image", &VideoFrame::image).Field("duration", &VideoFrame::duration); }
WM_REGISTER_RECORD(VideoClip) { r.Field("frames", &VideoClip::frames).Field("soundTrack", &VideoClip::soundTrack); }

WM_REGISTER_COMPONENT(VideoPlayer) {
  r.Field("clip", &VideoPlayer::clip).Field("video", &VideoPlayer::video).Field("length", &VideoPlayer::length);
  r.Field("still", &VideoPlayer::still);
  r.Field("playOnEnable", &VideoPlayer::playOnEnable).Field("loop", &VideoPlayer::loop);
  r.Field("unscaledTime", &VideoPlayer::unscaledTime);
}

namespace {
constexpr double kSlack = 1e-5;  // float frame-time sums fall a hair short of round numbers
}

// A negative duration counts as 0, as in CurrentImage(); both must agree or the pictures would
// drift from the length.
float VideoClip::Length() const {
  float total = 0;
  for (const VideoFrame& f : frames) total += std::max(0.0f, f.duration);
  return total;
}

// Walks the running end times: with frames of 1 s and 2 s, time 0.5 gives the first, 1.0 the
// second, and 3.0 falls through to the last.
const std::string& VideoPlayer::CurrentImage() const {
  if (!video || video->frames.empty()) return still;
  double at = 0;
  for (const VideoFrame& f : video->frames) {
    at += std::max(0.0f, f.duration);
    if (m_time < at) return f.image;
  }
  return video->frames.back().image;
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
  if (m_time + kSlack >= Length()) m_time = 0;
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
  const float total = Length();
  if (m_time + kSlack < total) return;

  if (loop && total > 0) {
    // Keeps the overshoot: length 2 and time 2.03 go on from 0.03. A time within kSlack below the
    // end is left alone by fmod, so it is set to 0, or the next frame would end again.
    m_time = std::fmod(m_time, static_cast<double>(total));
    if (m_time + kSlack >= total) m_time = 0;
  } else {
    m_time = std::max(0.0f, total);
    m_playing = false;
  }
  // Raised last, with the time and flags settled, so an observer may call Play() or Stop() here.
  GuardedAnimationCall(*this, "Video end observer", [&] { loopPointReached.Raise(); });
}

}  // namespace wm
