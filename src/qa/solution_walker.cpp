/*
 * Drives the player through a list of steps with a state machine, advanced by Update. Plan picks a
 * goal and Walk follows a route to it; then Aim and Act press a button and wait for its effect, or
 * the three crawl phases pass a gap. A closed door on the way interrupts Walk with OpenDoor. Next
 * moves on to the following step, while Fail ends the walk. Movement goes out through Stick; the
 * look drag is set by Turn and sent once, at the end of Update.
 */
#include "qa/solution_walker.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "core/game_manager.hpp"
#include "cutscenes/skip_cut_scene_button.hpp"
#include "enemy/enemy_base.hpp"
#include "platform/nav/components/navigation.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/physics/components/physics.hpp"
#include "player/player_controller.hpp"
#include "qa/hands.hpp"
#include "qa/solution_route.hpp"
#include "world/doors/door_controller.hpp"
#include "world/props/object_spawner.hpp"

namespace {
constexpr float kReplanEvery = 0.25f;   // seconds between route refreshes while walking
constexpr float kStuckAfter = 3;        // seconds without 0.3 m of progress
// Shared by aiming, acting and getting stuck within one step, and reset by Next: the seventh
// failed try ends the walk.
constexpr int kMaxRetries = 6;
constexpr float kSettledDegrees = 1.5f; // the view counts as turned within this
constexpr float kMaxPitch = 58;         // the player's view stops at 60
constexpr float kDoorLookAhead = 1.4f;  // metres ahead a closed door is opened
constexpr float kDoorSwing = 1.5f;      // seconds a door is given to swing open
constexpr float kActWait = 4;           // seconds an action is given to show its effect

bool Within(const wm::GameObject* o, const wm::GameObject& target) {
  return o && (o == &target || o->IsDescendantOf(target));
}
}  // namespace

SolutionWalker::SolutionWalker(wm::World& world, qa::Hands& hands, std::vector<solution::Step> walk)
    : steps(std::move(walk)), m_world(world), m_hands(hands) {}

// Without a main camera the eye is put m_eyeHeight above the feet, so measuring the height in
// Begin then just gives the default back.
wm::Vec3 SolutionWalker::Eye(PlayerController& p) const {
  wm::Camera* cam = p.CameraMain();
  return cam ? cam->GetTransform().Position() : solution::FeetOf(p) + wm::Vec3{0, m_eyeHeight, 0};
}

wm::GameObject* SolutionWalker::Target(const solution::Step& s) const {
  return s.target.empty() ? nullptr : m_world.Find(s.target);
}

// Runs on the first update that finds a player, not in the constructor, because the eye height is
// measured on that player. It is not measured again, even if the camera is lower later.
void SolutionWalker::Begin() {
  m_begun = true;
  if (PlayerController* p = PlayerController::Instance.Get()) m_eyeHeight = Eye(*p).y - solution::FeetOf(*p).y;
  if (std::getenv("WM_WALK_DEBUG")) {
    for (wm::GameObject* a : m_world.FindGameObjectsWithTag("Waypoints")) {
      std::string line;
      for (wm::GameObject* b : m_world.FindGameObjectsWithTag("Waypoints")) {
        wm::NavPath path;
        wm::Navigation::CalculatePath(a->GetTransform().Position(), b->GetTransform().Position(), path);
        line += path.IsComplete() ? "C" : path.status == wm::NavPath::Status::Partial ? "p" : "x";
      }
      wm::Log::Info("routes from {:>22}: {}", a->Name(), line);
    }
  }
  if (keepBossOut) {
    // The spawners' templates lose the boss (a template that is the boss goes from its list):
    // what else they bring still comes.
    for (ObjectSpawner* s : m_world.FindObjectsOfType<ObjectSpawner>(true)) {
      // Templates that are enemies themselves leave the list first, so the loop below deals with
      // enemies nested inside the templates that stay.
      std::erase_if(s->SpawnObjects, [](const wm::Ref<wm::GameObject>& o) { return o.Get() && o->GetComponent<EnemyBase>(); });
      for (auto& o : s->SpawnObjects)
        if (o.Get())
          for (EnemyBase* boss : o->GetComponentsInChildren<EnemyBase>(true)) wm::Destroy(&boss->GetGameObject());
    }
  }
}

// Setting the failure text is what ends the walk, since Over tests it. The caller is not stopped
// by this and has to return by itself.
void SolutionWalker::Fail(const std::string& why) {
  const std::string label = current < steps.size() ? steps[current].label : "";
  failure = "step " + std::to_string(current + 1) + " (" + label + "): " + why;
  if (PlayerController* p = PlayerController::Instance.Get()) {
    const wm::Vec3 f = solution::FeetOf(*p);
    failure += fmt::format(" [at {:.2f} {:.2f} {:.2f}, heading for {:.2f} {:.2f} {:.2f}]", f.x, f.y, f.z, m_goal.x, m_goal.y, m_goal.z);
    if (std::getenv("WM_WALK_DEBUG")) {
      const wm::Vec2 view = p->ViewAngles();
      failure += fmt::format(" yaw={:.1f}/{:.1f} pitch={:.1f}", p->GetTransform().LocalEulerAngles().y, view.x, view.y);
      for (DoorController* d : m_world.FindObjectsOfType<DoorController>())
        failure += fmt::format(" {}:{}:{:.0f}", d->GetGameObject().Name(), d->isDoorOpen, d->GetTransform().LocalEulerAngles().y);
      if (auto r = solution::Route(f, m_goal)) for (const wm::Vec3& c : r->corners) failure += fmt::format(" ({:.2f} {:.2f} {:.2f})", c.x, c.y, c.z);
    }
  }
  wm::Log::Warn("Solution walk: {}", failure);
  Stick({});
}

// Logs first, while current still points at the step being closed, then clears timers, retries and
// path so that the following step starts in Plan with its full 120 seconds.
void SolutionWalker::Next(const std::string& note) {
  log.push_back(steps[current].label + (note.empty() ? "" : " (" + note + ")") + " at " +
                std::to_string(static_cast<int>(m_world.GetTime().time)) + " s");
  wm::Log::Info("Solution walk: {}", log.back());
  ++current;
  m_phase = Phase::Plan;
  m_stepTime = m_phaseTime = 0;
  m_retries = 0;
  m_path = {};
  Stick({});
}

void SolutionWalker::Update() {
  PlayerController* p = PlayerController::Instance.Get();
  if (!p || Over()) return;
  if (!m_begun) Begin();
  // Back after frames someone else drove: the player stands elsewhere, the step starts over.
  const long frame = wm::Time::FrameCount();
  // With m_lastFrame at 100, a call in frame 101 goes on as before, but one in frame 103 plans
  // anew. Step time and retries carry over, the step being the same.
  if (m_lastFrame >= 0 && frame != m_lastFrame + 1) {
    m_phase = Phase::Plan;
    m_phaseTime = 0;
    m_path = {};
  }
  m_lastFrame = frame;
  // The end is noticed on the update after the last Next. This test has to come before the code
  // below that reads steps[current].
  if (current >= steps.size()) {
    finished = true;
    Stick({});
    wm::Log::Info("Solution walk: finished");
    return;
  }
  // A cutscene switches the player off: nothing to drive (the look field would not be read);
  // its skip button is pressed, as a player may.
  bool skipped = false;
  // Press stands on the left of the || so that it is still called for the remaining buttons after
  // one has been pressed.
  for (SkipCutSceneButton* skip : m_world.FindObjectsOfType<SkipCutSceneButton>())
    skipped = m_hands.Press(skip->GetGameObject().GetComponent<wm::Button>()) || skipped;
  if (skipped || !p->IsActiveAndEnabled()) {
    Stick({});
    m_phase = Phase::Plan;
    m_path = {};
    const solution::Step& step = steps[current];
    // A step's effect may show while the cutscene runs, so the step can end here. Take is left out
    // because it is judged by the carried item, not by done. The step's timers stand still
    // meanwhile, as they are advanced further down.
    if (step.what != solution::Step::Do::Take && step.done && step.done(m_world)) Next("");
    return;
  }
  const float dt = wm::Time::DeltaTime();
  m_stepTime += dt;
  m_phaseTime += dt;
  if (m_stepTime > kStepTimeout) return Fail("took too long");
  m_drag = {};
  Drive(*p, dt);
  m_hands.Look(m_drag);
}

void SolutionWalker::Drive(PlayerController& p, float dt) {
  const solution::Step& step = steps[current];
  wm::World& world = m_world;
  wm::GameObject* target = Target(step);
  using Do = solution::Step::Do;

  switch (m_phase) {
    case Phase::Plan: {
      // Tested before the missing-object check: a step whose effect already holds does not need
      // its target to exist any more.
      if (step.what != Do::Take && step.done && step.done(world)) return Next("already so");
      if (!target && !(step.what == Do::Reach && step.place)) {
        if (m_phaseTime > 10) Fail("no object '" + step.target + "'");
        return;
      }
      if (step.what == Do::Take && p.itemCarring.Get() == target) return Next("already carried");
      if (step.what == Do::Reach) {
        wm::NavHit hit;
        const wm::Vec3 at = step.place ? *step.place : target->GetTransform().Position();
        if (!wm::Navigation::SamplePosition(at, 1.5f, hit)) return Fail("not on the mesh");
        m_goal = hit.position;
      } else if (step.what == Do::Crawl) {
        if (!PlanCrawl(p, *target)) return Fail("no floor before the gap that a route reaches");
      } else if (solution::Sees(Eye(p), *target, kReach, &p.GetGameObject()) &&
                 std::fabs(solution::LookAngles(Eye(p), solution::AimPoint(*target)).y) < kMaxPitch - 3) {
        // In view from here already (a doll just knocked down into the hand's reach).
        m_phase = Phase::Aim;
        m_phaseTime = 0;
        return;
      } else if (!PlanWalk(p, *target)) {
        return Fail("no place to stand from which '" + step.target + "' can be reached");
      }
      m_phase = Phase::Walk;
      m_phaseTime = 0;
      return;
    }
    case Phase::Walk: {
      if (step.what == Do::Reach && step.done && step.done(world)) return Next("");
      // False means more than still walking: WalkTo may have switched to OpenDoor or failed, so
      // the phase must be left alone here.
      if (!WalkTo(p, m_goal, dt)) return;
      if (step.what == Do::Reach && !step.done) return Next("");
      m_phase = step.what == Do::Crawl ? Phase::CrawlIn : step.what == Do::Reach ? Phase::Walk : Phase::Aim;
      if (step.what == Do::Reach && m_phaseTime > 5) Fail("arrived, but nothing happened");
      m_phaseTime = 0;
      return;
    }
    case Phase::OpenDoor: {
      wm::GameObject* leaf = m_door.Get();
      DoorController* door = leaf ? leaf->GetComponentInParent<DoorController>() : nullptr;
      // m_phaseTime restarts with the press, so the 1.5 seconds count from there. Dropping the
      // path makes WalkTo ask for a fresh route past the opened leaf.
      if (!door || (door->isDoorOpen && m_phaseTime > kDoorSwing)) {
        m_phase = Phase::Walk;
        m_phaseTime = 0;
        m_path = {};
        return;
      }
      if (door->isDoorOpen) return;
      Stick({});
      if (LookAt(p, solution::AimPoint(*leaf)) && Within(p.InteractingObject(), door->GetGameObject())) {
        if (!Press("use")) return Fail("the Use button is not offered at door '" + door->GetGameObject().Name() + "'");
        m_phaseTime = 0;
      } else if (m_phaseTime > 4) {
        return Fail("cannot aim at door '" + door->GetGameObject().Name() + "'");
      }
      return;
    }
    case Phase::Aim: {
      Stick({});
      if (!target) return void(m_phase = Phase::Plan);
      const bool settled = LookAt(p, solution::AimPoint(*target));
      if (settled && Within(p.InteractingObject(), *target)) {
        if (!Press(step.what == Do::Hide ? "hide" : "use")) return Fail("the button is not offered at '" + step.target + "'");
        m_phase = Phase::Act;
        m_phaseTime = 0;
      } else if (m_phaseTime > 3) {
        // Going back to Plan chooses a stand point again from where the player is now. The message
        // tells a view that never settled from one that settled on something else.
        if (++m_retries > kMaxRetries) {
          wm::GameObject* aimed = p.InteractingObject();
          return Fail("cannot aim at '" + step.target + "' (the view " + (settled ? "settled" : "did not settle") +
                      ", on '" + (aimed ? aimed->Path() : std::string("nothing")) + "')");
        }
        m_phase = Phase::Plan;
        m_phaseTime = 0;
      }
      return;
    }
    case Phase::Act: {
      // Take is proved by the carried item, the others by done, so a Use or Hide step without done
      // cannot succeed here.
      const bool ok = step.what == Do::Take ? (target && p.itemCarring.Get() == target) : (step.done && step.done(world));
      if (ok) return Next("");
      if (m_phaseTime > kActWait) {
        if (++m_retries > kMaxRetries) return Fail("using '" + step.target + "' did not do it");
        m_phase = Phase::Plan;
        m_phaseTime = 0;
      }
      return;
    }
    case Phase::CrawlIn: {
      Stick({});
      // The point lies at eye height, 3 m along the crawl, so the view is level. This phase has no
      // time limit of its own; kStepTimeout bounds it.
      if (!LookAt(p, Eye(p) + m_crawlNormal * 3.0f)) return;
      if (p.characterState != CharacterState::Crouch && !Press("crouch")) return Fail("cannot crouch");
      m_phase = Phase::CrawlThrough;
      m_phaseTime = 0;
      return;
    }
    case Phase::CrawlThrough: {
      if (!target) return Fail("the gap went away");
      // Signed distance of the feet past the gap's position, measured along the crawl: about -1.3
      // at the start, 0 level with the gap, and 1.2 ends the crawl.
      const float past = wm::Dot(solution::FeetOf(p) - target->GetTransform().Position(), m_crawlNormal);
      if (past < 1.2f) {
        const wm::Transform& body = p.GetTransform();
        Stick({wm::Dot(m_crawlNormal, body.Rotation() * wm::Vec3::Right()), wm::Dot(m_crawlNormal, body.Rotation() * wm::Vec3::Forward())});
        if (m_phaseTime > 8) Fail("stuck in the gap");
        return;
      }
      Stick({});
      m_phase = Phase::CrawlOut;
      m_phaseTime = 0;
      return;
    }
    case Phase::CrawlOut: {
      if (p.characterState == CharacterState::Stand) return Next("");
      // Standing up is asked for again about every 0.3 seconds. The result of Press is ignored
      // because only the Stand state ends the step.
      if (m_phaseTime > 0.3f) {
        Press("stand");
        m_phaseTime = 0;
      }
      return;
    }
  }
}

bool SolutionWalker::PlanWalk(PlayerController& p, const wm::GameObject& target) {
  // The pitch limit passed is 55 degrees, 3 less than LookAt's clamp, which leaves room for an eye
  // that ends up slightly off the planned place.
  auto stand = solution::FindStandPoint(solution::FeetOf(p), target, m_eyeHeight, kReach, kMaxPitch - 3, &p.GetGameObject());
  if (!stand) return false;
  m_goal = stand->feet;
  m_path = {};
  return true;
}

bool SolutionWalker::PlanCrawl(PlayerController& p, const wm::GameObject& gap) {
  // Through the gap along its thin side, from a side a route reaches: the player's own side
  // if it can, the other if the player stands beyond (after a chase led elsewhere).
  const wm::Vec3 g = gap.GetTransform().Position();
  const auto* box = gap.GetComponent<wm::BoxCollider>();
  // A box of 0.2 by 1.0 (x by z) is crossed along x; otherwise, or without a box, the crawl runs
  // along z. The sign flip below then makes n point from the gap toward the player.
  wm::Vec3 n = box && box->size.x < box->size.z ? wm::Vec3{1, 0, 0} : wm::Vec3{0, 0, 1};
  if (wm::Dot(solution::FeetOf(p) - g, n) < 0) n = n * -1.0f;
  for (const wm::Vec3 side : {n, n * -1.0f}) {
    wm::NavHit hit;
    if (!wm::Navigation::SamplePosition(g + side * 1.3f - wm::Vec3{0, 0.8f, 0}, 1.0f, hit)) continue;
    if (!solution::Route(solution::FeetOf(p), hit.position)) continue;
    m_crawlNormal = side * -1.0f;
    m_goal = hit.position;
    return true;
  }
  return false;
}

bool SolutionWalker::WalkTo(PlayerController& p, wm::Vec3 goal, float dt) {
  const wm::Vec3 feet = solution::FeetOf(p);
  m_replanTime -= dt;
  if (m_path.corners.empty() || m_replanTime <= 0) {
    auto path = solution::Route(feet, goal);
    if (!path) {
      Fail("no route");
      return false;
    }
    m_path = *path;
    m_replanTime = kReplanEvery;
  }
  const wm::Vec3 heading = solution::Heading(m_path, feet);
  if (heading.SqrLength() == 0) {
    Stick({});
    return true;
  }
  if (wm::GameObject* leaf = DoorAhead(p, heading)) {
    m_door = leaf;
    m_phase = Phase::OpenDoor;
    m_phaseTime = 0;
    Stick({});
    return false;
  }
  // Progress: a player that stopped moving re-plans, and gives up in the end.
  if (wm::Distance(feet, m_lastProgressAt) > 0.3f) {
    m_lastProgressAt = feet;
    m_sinceProgress = 0;
  } else if ((m_sinceProgress += dt) > kStuckAfter) {
    m_sinceProgress = 0;
    m_path = {};
    if (++m_retries > kMaxRetries) Fail("stuck on the way");
    return false;
  }
  Turn(p, solution::LookAngles({}, heading).x, 0);
  const wm::Transform& body = p.GetTransform();
  // The stick works relative to the body, so the heading is split into the body's right and
  // forward parts: straight ahead gives (0, 1), straight to the right (1, 0). The player thus
  // moves along the route even while still turning.
  Stick({wm::Dot(heading, body.Rotation() * wm::Vec3::Right()), wm::Dot(heading, body.Rotation() * wm::Vec3::Forward())});
  return false;
}

wm::GameObject* SolutionWalker::DoorAhead(PlayerController& p, wm::Vec3 heading) const {
  // Rays from the middle and both shoulders, so a door met at its edge is seen too.
  const wm::Vec3 side{heading.z, 0, -heading.x};
  for (float offset : {0.0f, -0.35f, 0.35f}) {
    std::array<wm::Physics::RaycastHit, 4> hits;
    const wm::Vec3 chest = solution::FeetOf(p) + wm::Vec3{0, 1.2f, 0} + side * offset;
    const int n = wm::Physics::RaycastAll(chest, heading, kDoorLookAhead, wm::kAllLayers, hits);
    for (int i = 0; i < n; ++i) {
      wm::GameObject& o = hits[i].collider->GetGameObject();
      if (Within(&o, p.GetGameObject())) continue;
      // The first hit outside the player's body settles a ray: a wall, an open door or a locked
      // one ends it, and the next offset is tried.
      DoorController* door = o.GetComponentInParent<DoorController>();
      if (door && !door->isDoorOpen && door->doorStatus == DoorController::DoorState::Unlock) return &o;
      break;
    }
  }
  return nullptr;
}

bool SolutionWalker::LookAt(PlayerController& p, wm::Vec3 point) {
  const wm::Vec2 a = solution::LookAngles(Eye(p), point);
  return Turn(p, a.x, std::clamp(a.y, -kMaxPitch, kMaxPitch));
}

bool SolutionWalker::Turn(PlayerController& p, float yaw, float pitch) {
  // The drag is measured from where the view is being steered, so a turn asked for again
  // (the next frame, or after a revive that left the view elsewhere) is never counted twice.
  if (p.sensitivity <= 0) return false;
  const wm::Vec2 view = p.ViewAngles();
  // With the view's yaw at 30, a wanted yaw of 50 and a sensitivity of 0.2, the horizontal drag is
  // 20 / 0.2 = 100.
  m_drag = {wm::DeltaAngle(view.x, yaw) / p.sensitivity, (pitch - view.y) / p.sensitivity};
  wm::Camera* cam = p.CameraMain();
  // Judged by where body and camera really are, not by ViewAngles, which may reach the wanted
  // angles before they do. Pitch is negated because looking up is a negative turn about the
  // camera's x axis.
  return wm::AngleBetween(p.GetTransform().Rotation(), wm::Quat::Euler(0, yaw, 0)) < kSettledDegrees &&
         (!cam || wm::AngleBetween(cam->GetTransform().LocalRotation(), wm::Quat::Euler(-pitch, 0, 0)) < kSettledDegrees);
}

void SolutionWalker::Stick(wm::Vec2 input) { m_hands.Stick(input); }

// Names other than use, hide and crouch fall through to the stand button. Without a GameManager
// nothing is pressed and the result is false.
bool SolutionWalker::Press(const char* which) {
  GameManager* gm = GameManager::_instance.Get();
  if (!gm) return false;
  const std::string w = which;
  wm::Button* b = w == "use" ? gm->useBtn.Get() : w == "hide" ? gm->hideBtn.Get() : w == "crouch" ? gm->crouchBtn.Get() : gm->standBtn.Get();
  return m_hands.Press(b);
}
