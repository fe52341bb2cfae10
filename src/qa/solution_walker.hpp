#pragma once
// SolutionWalker: plays the house through a list of steps the way a player does, with the
// joystick, the look field and the on-screen buttons (through qa::Hands): it walks the
// navigation mesh to where a target can be seen, aims the view at it and presses Use (Grab),
// opening the closed doors it meets on the way and crawling through wall gaps crouched.
// It is no part of a scene: its owner calls Update once a frame at the input stage
// (qa::InputStage), and may stop calling it for a while (another hand drives): the walk
// then plans its current step again from wherever the player stands.
//
// keepBossOut is a switch for tests only: it empties the spawners that would bring the boss
// in, so a walk checks the puzzles alone. No scene, flag or control of the game sets it.
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/nav/nav_path.hpp"

class PlayerController;

namespace qa {
class Hands;
}

namespace solution {

struct Step {
  enum class Do { Reach, Take, Use, Crawl, Hide };  // Hide: like Use, with the hide button
  Do what = Do::Use;
  std::string target;  // a scene object's name or path (Reach: or none, with `place`)
  // Reach and Use: the step is over when this holds (Take: when the target is carried;
  // Reach without it: on arrival). Crawl: the crawl is not begun when it holds already.
  std::function<bool(wm::World&)> done;
  std::string label;
  std::optional<wm::Vec3> place;  // Reach: a point on the mesh instead of an object
};

}  // namespace solution

class SolutionWalker {
 public:
  static constexpr float kReach = 2.4f;        // aim from within this (the ray reaches 2.5)
  static constexpr float kStepTimeout = 120;   // seconds a step may take before the walk fails

  SolutionWalker(wm::World& world, qa::Hands& hands, std::vector<solution::Step> steps);

  bool keepBossOut = false;  // tests only, see above

  // One frame of the walk. After a pause (frames it was not called), the step is planned again.
  void Update();
  bool Over() const { return finished || !failure.empty(); }
  // The route being walked (empty while aiming, acting or planning).
  const wm::NavPath& Route() const { return m_path; }
  bool Walking() const { return m_phase == Phase::Walk; }

  // --- outcome ---
  std::vector<solution::Step> steps;
  size_t current = 0;
  bool finished = false;
  std::string failure;  // why the walk stopped, empty while it goes on
  std::vector<std::string> log;

 private:
  enum class Phase { Plan, Walk, OpenDoor, Aim, Act, CrawlIn, CrawlThrough, CrawlOut };

  void Begin();
  void Fail(const std::string& why);
  void Next(const std::string& note);
  void Drive(PlayerController& p, float dt);
  bool PlanWalk(PlayerController& p, const wm::GameObject& target);
  bool PlanCrawl(PlayerController& p, const wm::GameObject& gap);
  // Walks toward `goal` along the mesh; true on arrival.
  bool WalkTo(PlayerController& p, wm::Vec3 goal, float dt);
  // Turns the view toward `point`; true once the view has settled there.
  bool LookAt(PlayerController& p, wm::Vec3 point);
  // Steers the view toward yaw and pitch (degrees); true once body and camera are there.
  bool Turn(PlayerController& p, float yaw, float pitch);
  void Stick(wm::Vec2 input);
  bool Press(const char* which);
  wm::Vec3 Eye(PlayerController& p) const;
  wm::GameObject* Target(const solution::Step& s) const;
  wm::GameObject* DoorAhead(PlayerController& p, wm::Vec3 heading) const;

  wm::World& m_world;
  qa::Hands& m_hands;
  bool m_begun = false;
  long m_lastFrame = -1;  // the frame of the last update, to notice a pause
  Phase m_phase = Phase::Plan;
  wm::Vec2 m_drag;  // this frame's look movement
  float m_eyeHeight = 1.92f;
  float m_stepTime = 0, m_phaseTime = 0, m_replanTime = 0;
  wm::Vec3 m_goal, m_lastProgressAt;
  float m_sinceProgress = 0;
  int m_retries = 0;
  wm::NavPath m_path;
  wm::Ref<wm::GameObject> m_door;
  wm::Vec3 m_crawlNormal;
};
