#pragma once
// AutoPlayer: the automatic player's mind and hands for a whole run. It lives outside the
// scenes and takes its turn at every frame's input stage (qa::InputStage), reading what a
// player sees and hears and acting through qa::Hands, so a recording of its run replays.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_mode_enum.hpp"
#include "platform/core/engine.hpp"
#include "qa/auto_play.hpp"
#include "qa/auto_play_decision.hpp"
#include "qa/hands.hpp"
#include "qa/solution_walker.hpp"

class PlayerController;
class EnemyBase;

class AutoPlayer {
 public:
  AutoPlayer(wm::World& world, GameModeEnum mode, std::function<void(const autoplay::Report&)> onOver,
             double soakSeconds = 0);
  void Act();
  bool IsOver() const { return m_over; }

 private:
  // A place to keep away from the boss at, with how it was judged.
  struct Cover {
    wm::Vec3 feet;
    float score = -1e9f;
  };

  void Progress(const std::string& what);
  void BackToMenu();  // between runs of a soak
  void End(const std::string& outcome, const std::string& why);
  void Menu();
  void SkipCutscenes();
  void Outdoor(PlayerController& p);
  void House(PlayerController& p);
  void Play(PlayerController& p);
  void KeepAway(PlayerController& p, bool hunted);
  void RunToBed(PlayerController& p);
  void Drive(std::unique_ptr<SolutionWalker>& walker);
  std::unique_ptr<SolutionWalker> HouseWalker(PlayerController& p);
  autoplay::Senses Sense(PlayerController& p);
  EnemyBase* Boss(PlayerController& p) const;
  bool Exposed(wm::Vec3 at, const EnemyBase& boss, const PlayerController& p, float within) const;
  bool SeenFrom(wm::Vec3 bossAt, wm::Vec3 facing, wm::Vec3 at, const EnemyBase& boss, const PlayerController& p,
                float within, float height = 1) const;
  float BossWay(const EnemyBase& boss, wm::Vec3 to) const;
  bool WayPassesBoss(const EnemyBase& boss, const PlayerController& p, float radius) const;
  bool ClosedDoorOn(wm::Vec3 from, const wm::NavPath& way, const PlayerController& p) const;
  std::vector<wm::Vec3> Places(wm::Vec3 feet) const;
  std::optional<Cover> FindCover(PlayerController& p, const EnemyBase& boss, bool hunted, float radius) const;
  std::optional<Cover> FindFlight(PlayerController& p, const EnemyBase& boss, autoplay::Flight* flight = nullptr) const;
  std::optional<Cover> Escape(PlayerController& p, const EnemyBase& boss, std::optional<Cover> kept) const;
  autoplay::Flight Foresee(const PlayerController& p, const EnemyBase& boss, const wm::NavPath& chase,
                           const wm::NavPath& way, float hideAfter) const;
  wm::GameObject* NearestBed(PlayerController& p, const EnemyBase* boss) const;
  std::optional<wm::Vec3> CoverInReach(PlayerController& p, const EnemyBase& boss) const;
  void Remember(PlayerController& p, const autoplay::Senses& s);
  void JudgeCatch(PlayerController& p);
  std::string Where() const;

  wm::World& m_world;
  qa::Hands m_hands;
  GameModeEnum m_mode;
  std::function<void(const autoplay::Report&)> m_onOver;

  double m_soakSeconds = 0;
  bool m_betweenRuns = false;
  // --- the run ---
  bool m_over = false, m_modePicked = false, m_inHouse = false;
  size_t m_stepsDone = 0, m_stepsTotal = 0;
  size_t m_walkBase = 0;  // house steps before the current walk's first
  int m_walkFailures = 0;  // walks failed since the last step done
  int m_deaths = 0;
  int m_stillDeaths = 0;  // caught standing still with cover out of the boss's sight in reach
  double m_lastProgress = 0;  // unscaled game time
  double m_runStart = 0;
  std::string m_lastStep = "the start-up scene", m_lastFailure;
  std::string m_scene;

  // --- the house ---
  std::unique_ptr<SolutionWalker> m_walker;  // the house's steps, while playing
  std::unique_ptr<SolutionWalker> m_away;    // to a cover or a bed, while keeping away
  wm::Ref<wm::GameObject> m_bed;             // the bed m_away runs for
  std::optional<Cover> m_cover;              // the cover m_away heads for
  wm::NavPath m_plannedWay;                  // the way the walk last planned
  float m_hiddenFor = 0;
  float m_coverAge = 0, m_calm = 1e9f, m_deadFor = 0, m_pause = 0, m_senseAge = 1e9f;
  bool m_wasDead = false;
  bool m_bedFirst = false;
  // What it has seen of the boss: where it was, how it moves.
  wm::Vec3 m_bossLast, m_bossMotion;
  bool m_bossKnown = false;
  autoplay::Action m_last = autoplay::Action::Play;
  // The last seconds as it saw them, to judge a catch by.
  std::vector<autoplay::Moment> m_moments;
  float m_momentAge = 1e9f;
  bool m_caught = false;
};
