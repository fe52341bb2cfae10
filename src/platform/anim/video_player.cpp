/*
 * Keeps the clock of a picture sequence and works out which picture belongs to it. Play and Pause
 * mostly set flags; Advance moves the time and handles the end. CurrentImage derives the picture
 * from the time alone, so there is no frame index to keep in step. Clips are checked through their
 * record's registration, where a check returns its complaint as text and an empty string means
 * none.
 */
#include "platform/anim/video_player.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_system.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/file_io.hpp"
#include "platform/io/json_checked.hpp"

namespace wm {

namespace {

// A frame names a picture file inside the assets folder, by a plain relative path that
// really leads there, shown for a time that is not negative.
std::string CheckFrame(const VideoFrame& f) {
  // The negated comparison refuses NaN as well as negative numbers.
  if (!(f.duration >= 0)) return "\"duration\": " + std::to_string(f.duration) + " is negative";
  if (std::string why = CheckContentPath(f.image); !why.empty()) return "\"image\" '" + f.image + "': " + why;
  const std::string file = AssetFolder::Path() + "/" + f.image;
  if (std::string why = CheckInsideFolder(AssetFolder::Path(), file); !why.empty()) return "\"image\" '" + f.image + "': " + why;
  if (!FileExists(file)) return "\"image\" '" + f.image + "': no such file";
  return {};
}

std::string CheckClip(const VideoClip& c) {
  // The count comes first, so a clip over the limit costs no file lookups.
  if (c.frames.size() > VideoClip::kMaxFrames)
    return std::to_string(c.frames.size()) + " frames; at most " + std::to_string(VideoClip::kMaxFrames);
  for (size_t i = 0; i < c.frames.size(); ++i)
    if (std::string why = CheckFrame(c.frames[i]); !why.empty()) return "frame " + std::to_string(i) + ": " + why;
  if (!c.soundTrack.empty())
    if (std::string why = CheckContentPath(c.soundTrack); !why.empty()) return "\"soundTrack\" '" + c.soundTrack + "': " + why;
  return {};
}

}  // namespace

WM_REGISTER_RECORD(VideoFrame) { r.Field("image", &VideoFrame::image).Field("duration", &VideoFrame::duration); }
WM_REGISTER_RECORD(VideoClip) {
  r.Field("frames", &VideoClip::frames).Field("soundTrack", &VideoClip::soundTrack).Check(&CheckClip);
}

WM_REGISTER_COMPONENT(VideoPlayer) {
  r.Field("clip", &VideoPlayer::clip).Field("video", &VideoPlayer::video).Field("length", &VideoPlayer::length);
  r.Field("still", &VideoPlayer::still);
  r.Field("playOnEnable", &VideoPlayer::playOnEnable).Field("loop", &VideoPlayer::loop);
  r.Field("unscaledTime", &VideoPlayer::unscaledTime);
}

namespace {
constexpr double kSlack = 1e-5;  // float frame-time sums fall a hair short of round numbers
}

float VideoClip::Length() const {
  float total = 0;
  for (const VideoFrame& f : frames) total += std::max(0.0f, f.duration);
  return total;
}

const std::string& VideoPlayer::CurrentImage() const {
  if (!video || video->frames.empty()) return still;
  double at = 0;
  // Zero-length frames are passed over: with durations 0.5, 0 and 1, time 0.5 picks the third
  // frame. At the end no frame matches, and the last one stays up.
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
  // A pending first advance carries on even when no time has passed, so a clip of length 0 ends
  // right here.
  if (m_startPending) m_startPending = false;
  else if (dt > 0) m_time += dt;
  else return;
  const float total = Length();
  if (m_time + kSlack < total) return;

  if (loop && total > 0) {
    // With a length of 2, a time of 2.03 wraps to 0.03. fmod leaves 1.99999998 as it is, so the
    // next line turns it into 0; otherwise the same end would be raised again a frame later.
    m_time = std::fmod(m_time, static_cast<double>(total));
    if (m_time + kSlack >= total) m_time = 0;
  } else {
    m_time = std::max(0.0f, total);
    m_playing = false;
  }
  // Raised once the time and flags are settled, so an observer can call Play or Stop.
  GuardedAnimationCall(*this, "Video end observer", [&] { loopPointReached.Raise(); });
}

}  // namespace wm
