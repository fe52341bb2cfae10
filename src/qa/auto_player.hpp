#pragma once
// AutoPlayer: the automatic player's hands in one scene. Every scene gets one (see
// qa/auto_play.hpp); the run's state lives outside the scenes, in AutoPlayer::Run.
#include <functional>
#include <memory>
#include <string>

#include "core/game_mode_enum.hpp"
#include "platform/core/engine.hpp"
#include "qa/auto_play.hpp"
#include "qa/auto_play_decision.hpp"

class PlayerController;
class SolutionWalker;

class AutoPlayer : public wm::Component {
  WM_COMPONENT(AutoPlayer, wm::Component)
 public:
  // What a run keeps across scenes.
  struct Run {
    GameModeEnum mode = GameModeEnum::Practice;
    std::function<void(const autoplay::Report&)> onOver;
    bool over = false, newGameAsked = false, modePicked = false, inHouse = false;
    size_t stepsDone = 0, stepsTotal = 0;
    int deaths = 0;
    double lastProgress = 0;  // unscaled game time
    std::string lastStep = "the start-up scene";
    float playSeconds = 0;
  };
  std::shared_ptr<Run> run;

 protected:
  void OnLateFrame() override;

 private:
  void Progress(const std::string& what);
  void End(const std::string& outcome, const std::string& why);
  void Menu();
  void SkipCutscenes();
  void Outdoor();
  void House(PlayerController& p);
  void StartWalker(PlayerController& p);
  void Flee(PlayerController& p);
  void StopWalker();
  size_t StepsDone(const SolutionWalker& w) const;
  void Nudge(PlayerController& p);
  void GoToBed(PlayerController& p);
  wm::GameObject* NearestBed(PlayerController& p);
  autoplay::Senses Sense(PlayerController& p);
  std::string Where() const;

  wm::Ref<SolutionWalker> m_walker;
  wm::Ref<wm::GameObject> m_bed;  // the bed the walker runs for, while it does
  bool m_walkerBusy = false;
  long m_base = 0;  // house steps done before the current walker began (less its detour)
  float m_calm = 100, m_deadFor = 0, m_restartIn = 0;
  bool m_wasDead = false, m_frontDoorUsed = false;
  float m_outdoorWait = 0;
  std::string m_detourTo;  // a gap to go round to before the next walk
  int m_levelTries = 0;
  float m_nudgeFor = 0;
  autoplay::Action m_last = autoplay::Action::Play;
};
