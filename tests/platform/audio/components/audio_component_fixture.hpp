#pragma once
// A test world on the simulated device, and in-memory clips whose lengths come out exact.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/audio/components/audio_source.hpp"
#include "support/test_world.hpp"

namespace wm::test {

inline ClipRef Tone(std::string name, float seconds) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(seconds * 1000)));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(0.3 * static_cast<double>(i)));
  return AudioClip::FromSamples(std::move(name), std::move(samples), 1000, 1);
}

class AudioComponents : public ::testing::Test {
 protected:
  AudioComponents() { AudioEngineSystem::SetDefaultBackend(BackendKind::Simulated); }
  ~AudioComponents() override { AudioEngineSystem::SetDefaultBackend(BackendKind::Auto); }

  AudioEngineSystem& Engine() { return w->GetSystem<AudioEngineSystem>(); }
  AudioSystem& System() { return Engine().Audio(); }

  // A silent (not playing on awake) source on a new object.
  AudioSource& MakeSource(const std::string& name, ClipRef clip, GameObject* parent = nullptr) {
    GameObject& o = w.Create(name, parent);
    auto c = std::make_unique<AudioSource>();
    c->SetPlayOnAwake(false);
    c->SetClip(std::move(clip));
    return static_cast<AudioSource&>(o.AddComponent(std::move(c)));
  }

  TestWorld w{0.1f};  // 0.1 s frames: ten frames are one second
  ClipRef oneSecond = Tone("OneSecond", 1.0f);
};

}  // namespace wm::test
