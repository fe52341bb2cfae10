#pragma once
// SolutionWalker: plays the house through a list of steps the way a player does, with the
// joystick, the look field and the on-screen buttons: it walks the navigation mesh to where
// a target can be seen, aims the view at it and presses Use (Grab), opening the closed doors
// it meets on the way and crawling through wall gaps crouched. It is never part of a scene:
// tests and tools add it to a running house.
//
// keepBossOut is a switch for tests only: it empties the spawners that would bring the boss
// in, so a walk checks the puzzles alone. No scene, flag or control of the game sets it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/nav/nav_path.hpp"

class PlayerController;

namespace solution {

struct Step {
  enum class Do { Reach, Take, Use, Crawl, Hide };  // Hide: like Use, with the hide button
  Do what = Do::Use;
  std::string target;  // a scene object's name or path
  // Reach and Use: the step is over when this holds (Take: when the target is carried).
  std::function<bool(wm::World&)> done;
  std::string label;
};

}  // namespace solution

class SolutionWalker : public wm::Component {
  WM_COMPONENT(SolutionWalker, wm::Component)
 public:
  static constexpr float kReach = 2.4f;        // aim from within this (the ray reaches 2.5)
  static constexpr float kStepTimeout = 120;   // seconds a step may take before the walk fails

  std::vector<solution::Step> steps;
  bool keepBossOut = false;  // tests only, see above
  // Called once when the walk finishes or fails.
  std::function<void(const SolutionWalker&)> onOver;

  // --- outcome ---
  size_t current = 0;
  bool finished = false;
  std::string failure;  // why the walk stopped, empty while it goes on
  std::vector<std::string> log;

 protected:
  // After the frame's steps; the look it asks for reaches the field at the frame's end (FeedLook).
  void OnLateFrame() override;

 private:
  enum class Phase { Plan, Walk, OpenDoor, Aim, Act, CrawlIn, CrawlThrough, CrawlOut };

  void Begin(PlayerController& p);
  void Fail(const std::string& why);
  void Next(const std::string& note);
  void Drive(PlayerController& p, float dt);
  bool PlanWalk(PlayerController& p, const wm::GameObject& target);
  // Walks toward `goal` along the mesh; true on arrival.
  bool WalkTo(PlayerController& p, wm::Vec3 goal, float dt);
  // Turns the view toward `point`; true once the view has settled there.
  bool LookAt(PlayerController& p, wm::Vec3 point);
  void Turn(float yaw, float pitch);
  wm::Routine FeedLook();
  bool Resynced(PlayerController& p);
  void Stick(wm::Vec2 input);
  bool Press(const char* which);
  wm::Vec3 Feet(PlayerController& p) const;
  wm::Vec3 Eye(PlayerController& p) const;
  wm::GameObject* Target(const solution::Step& s) const;
  wm::GameObject* DoorAhead(PlayerController& p, wm::Vec3 heading) const;

  bool m_begun = false;
  Phase m_phase = Phase::Plan;
  float m_yaw = 0, m_pitch = 0;  // the view the look field has been driven to
  wm::Vec2 m_drag;               // look movement waiting for the frame's end
  bool m_away = false;           // the player was switched off (a cutscene)
  int m_settledFrames = 0;
  wm::Quat m_lastBody;
  float m_eyeHeight = 1.92f;
  float m_stepTime = 0, m_phaseTime = 0, m_replanTime = 0;
  wm::Vec3 m_goal, m_lastProgressAt;
  float m_sinceProgress = 0;
  int m_retries = 0;
  wm::NavPath m_path;
  wm::Ref<wm::GameObject> m_door;
  wm::Vec3 m_crawlNormal;
};
