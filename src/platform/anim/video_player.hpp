#pragma once
// VideoPlayer: plays a video asset, a timed sequence of pictures (type
// "VideoClip", loaded by resource path into `video`), or, without one, a clip of
// the configured `length` showing `still`. The clock is the same with or without
// a window: the desktop draws CurrentImage() over the scene; headless runs only
// advance it. A video's sound track is an audio source beside the player (it
// starts with the object and follows the same game clock).
//
// - It advances in frame step 4 with the scaled frame time (a paused game
//   pauses the video) unless `unscaledTime` is set. The first advance after
//   Play() adds no time, like a timeline's.
// - At the end `loopPointReached` is raised once: a looping player starts
//   over and raises it at every end; otherwise it stops with the time at the end.
//   A length of 0 or less ends at the first advance (and never loops).
// - Stop() goes back to the start without raising anything; switching the
//   object off does the same. With playOnEnable it plays each time it is switched on.
//
// `loopPointReached` belongs to this player: subscribers that may outlive it
// unsubscribe through a Ref (`if (auto* v = video.Get()) v->loopPointReached.Unsubscribe(id);`).
#include <string>
#include <vector>

#include "platform/core/engine.hpp"

namespace wm {

// One picture of a video: an image file under the asset folder, shown for `duration` seconds.
struct VideoFrame {
  WM_RECORD(VideoFrame)
  std::string image;
  float duration = 0;
};

// Read checked: every frame's picture exists inside the assets folder (by where its path
// really leads) and no duration is negative; a clip breaking this is a content error.
struct VideoClip {
  WM_RECORD(VideoClip)
  static constexpr size_t kMaxFrames = 10000;  // an hour at a few pictures a second
  std::vector<VideoFrame> frames;
  std::string soundTrack;  // the clip its audio source plays (for tools and logs)
  float Length() const;
};

class VideoPlayer : public Component {
  WM_COMPONENT(VideoPlayer, Component)
 public:
  std::string clip;     // the clip's name, for logs
  Asset<VideoClip> video;  // its pictures; when set, its frames give the length
  float length = 0;     // seconds
  std::string still;    // image shown while it plays, without a video
  bool playOnEnable = true;
  bool loop = false;
  bool unscaledTime = false;

  Signal<> loopPointReached;

  void Play();
  void Pause();
  void Stop();
  bool IsPlaying() const { return m_playing; }
  bool IsPaused() const { return m_paused; }
  double Time() const { return m_time; }
  // The picture to show now (empty: none): the video's frame at Time(), else `still`.
  const std::string& CurrentImage() const;
  float Length() const { return video ? video->Length() : length; }

  // One frame (the animation system calls it).
  void Advance(const TimeState& time);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  double m_time = 0;
  bool m_playing = false;
  bool m_paused = false;
  bool m_startPending = false;
};

}  // namespace wm
