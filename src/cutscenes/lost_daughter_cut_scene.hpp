#pragma once
// LostDaughterCutScene: Lily is taken in the corridor, the first time the player
// walks into its trigger (the trigger then stays off for the scene). After the
// timeline: play comes back standing, the house music fades in, the help text
// says to find her, and the mother starts calling for Lily, now and then every
// 15 to 20 seconds for as long as the object stays on.
#include "platform/anim/timeline.hpp"
#include "platform/audio/components/audio_source.hpp"
#include "platform/core/engine.hpp"

class LostDaughterCutScene : public wm::Component {
  WM_COMPONENT(LostDaughterCutScene, wm::Component)
 public:
  static constexpr float kHelpSeconds = 10;
  static constexpr float kCallMin = 15, kCallMax = 20;  // seconds between calls, both ends possible

  wm::Ref<wm::GameObject> cutScene;
  float cutSceneTime = 0;
  wm::Ref<wm::GameObject> daughter;
  wm::Ref<wm::GameObject> playerPoint;         // not used by its steps
  wm::Ref<wm::GameObject> playerCam;           // set when created, not used further
  wm::Ref<wm::AudioSource> momCallAudioSource;  // the source on its own object, set when created
  wm::Ref<wm::Timeline> playerDir;             // the timeline on cutScene, set when created
  wm::Ref<wm::GameObject> subText;

  // For its skip button: the timeline jumps to its last frame; play returns next frame.
  void SkipCutScene();
  // Starts a calling loop beside any running one.
  void MomCallDaughter();

 protected:
  void OnCreated() override;
  void OnTriggerEnter(wm::Collider& other) override;

 private:
  wm::Routine Finish(float wait);
  wm::Routine CallLoop();
  bool m_playing = false;
  bool m_skipping = false;  // a skip is finishing it: more presses change nothing
};
