#pragma once
// MeetMomCutScene: Mom greets the two of them in the hall, the first time the
// player walks into its trigger. While its timeline plays the player and the HUD
// are off and the manager's sounds are paused; then play comes back, Lily follows,
// the help text points at the lighter, and its spawner brings in what Mom leaves
// behind (the lighter, and Mom herself as the boss). Saved: whether it was played,
// so a continued game has those objects again and never replays it.
#include "platform/core/engine.hpp"
#include "save/saveable.hpp"

class ObjectSpawner;

class MeetMomCutScene : public wm::Component, public ISaveable {
  WM_COMPONENT(MeetMomCutScene, wm::Component)
 public:
  static constexpr const char* kSaveKey = "MeetMomcutScene";
  static constexpr float kHelpSeconds = 10;

  wm::Ref<wm::GameObject> player;  // set on its first frame
  wm::Ref<wm::GameObject> cutScene;
  float cutSceneTime = 0;
  wm::Ref<ObjectSpawner> objSpawn;
  wm::Ref<wm::GameObject> gameUI, littleGirl;
  bool isFinishCutScene = false;

  // For its skip button: finishes on the next frame.
  void SkipCutScene();

  std::string GetKey() const override { return kSaveKey; }
  std::optional<SaveRecord> OnSave() override;
  void OnLoad() override;

 protected:
  void OnFirstFrame() override;
  void OnTriggerEnter(wm::Collider& other) override;

 private:
  wm::Routine Finish(float wait);
  void TakeSceneState();
  bool m_started = false;
  bool m_playing = false;
  bool m_skipping = false;  // a skip is finishing it: more presses change nothing
};
