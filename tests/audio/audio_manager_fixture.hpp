#pragma once
// A manager on the repo's sound table, in a test world on the simulated device, with
// preferences in memory.
#include <gtest/gtest.h>

#include "audio/audio_manager.hpp"
#include "core/game_hooks.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/io/preferences.hpp"
#include "platform/io/resources.hpp"
#include "support/test_world.hpp"

class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() {
    wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
    wm::Preferences::Install(&prefs);
  }
  ~AudioManagerTest() override {
    wm::Preferences::Install(nullptr);
    wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Auto);
    GameHooks::Reset();
  }

  AudioManager& MakeManager() {
    AudioManager& m = w.Create("AudioManager").AddComponent<AudioManager>();
    w.Step();  // first frame: mixer levels
    return m;
  }
  wm::AudioSystem& System() { return w->GetSystem<wm::AudioEngineSystem>().Audio(); }
  Sound& Entry(const std::string& name) {
    Sound* s = AudioManager::findSound(name);
    if (!s) throw std::runtime_error("no sound " + name);
    return *s;
  }
  wm::AudioSource& SourceOf(const std::string& name) {
    wm::AudioSource* s = Entry(name).source.Get();
    if (!s) throw std::runtime_error("no source for " + name);
    return *s;
  }

  wm::PreferenceStore prefs{""};
  wm::test::TestWorld w{0.1f};  // ten frames a second
};
