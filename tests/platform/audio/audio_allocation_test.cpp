// Counts heap allocations across steady-state frames of audio work. Replacing the global
// allocation functions affects the whole test binary; counting is on only inside a window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "audio_test_util.hpp"
#include "platform/audio/volume_tween.hpp"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace wm {
namespace {

class SteadyState : public test::SimulatedAudio {
 protected:
  // One frame of a busy scene: music fading, footsteps, impacts at points, a door that
  // pauses and resumes.
  void Frame(int i) {
    if (i % 7 == 0) audio.PlayOneShot(player, step, 0.8f);
    if (i % 11 == 0) audio.PlayClipAtPoint(step, {float(i % 5), 0, 2}, 0.5f);
    if (i % 13 == 0) audio.Pause(music);
    if (i % 13 == 1) audio.UnPause(music);
    if (i % 60 == 0) tweens.TweenVolume(music, (i / 60) % 2 ? 1.0f : 0.2f, 0.5f, [this] { ++fades; });
    audio.SetPosition(player, {float(i) * 0.01f, 0, 0});
    audio.SetListener({float(i) * 0.01f, 1.7f, 0}, Quat::Identity());
    tweens.Advance(1 / 60.0f);
    audio.Advance(1 / 60.0f);
  }

  VolumeTween tweens{audio};
  ClipRef step = test::MakeTone("Step", 0.3f);
  AudioSourceId music = audio.CreateSource({.clip = twoSeconds, .loop = true});
  AudioSourceId player = audio.CreateSource();
  int fades = 0;
};

TEST_F(SteadyState, FramesDoNotAllocate) {
  audio.Play(music);
  for (int i = 0; i < 600; ++i) Frame(i);  // warm up: every pool reaches its working size

  g_allocations = 0;
  g_counting = true;
  for (int i = 600; i < 1800; ++i) Frame(i);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(fades, 10) << "the frames did the work they claim";
}

}  // namespace
}  // namespace wm
