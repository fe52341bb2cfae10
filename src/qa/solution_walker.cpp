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
#include "qa/solution_route.hpp"
#include "world/doors/door_controller.hpp"
#include "world/props/object_spawner.hpp"

WM_REGISTER_COMPONENT(SolutionWalker) {}

namespace {
constexpr float kReplanEvery = 0.25f;   // seconds between route refreshes while walking
constexpr float kStuckAfter = 3;        // seconds without 0.3 m of progress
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

wm::Vec3 SolutionWalker::Feet(PlayerController& p) const { return p.GetTransform().Position() - wm::Vec3{0, 1.0f, 0}; }

wm::Vec3 SolutionWalker::Eye(PlayerController& p) const {
  wm::Camera* cam = p.CameraMain();
  return cam ? cam->GetTransform().Position() : Feet(p) + wm::Vec3{0, m_eyeHeight, 0};
}

wm::GameObject* SolutionWalker::Target(const solution::Step& s) const { return GetWorld().Find(s.target); }

// After drawing, every frame: the drag turned into the look field's movement, read by the
// next frame's player step whatever order this frame's late steps ran in.
wm::Routine SolutionWalker::FeedLook() {
  for (;;) {
    co_await wm::EndOfFrame{};
    GameManager* gm = GameManager::_instance.Get();
    wm::TouchField* touch = gm ? gm->touchField.Get() : nullptr;
    if (touch && (m_drag.x != 0 || m_drag.y != 0)) touch->Drag(m_drag);
    m_drag = {};
  }
}

// Back from a cutscene: once the view has come to rest, the walker takes it as it is (looks
// asked for while the player was away were never read).
bool SolutionWalker::Resynced(PlayerController& p) {
  const wm::Quat now = p.GetTransform().Rotation();
  m_settledFrames = wm::AngleBetween(now, m_lastBody) < 0.05f ? m_settledFrames + 1 : 0;
  m_lastBody = now;
  if (m_settledFrames < 10) return false;
  m_yaw = p.GetTransform().LocalEulerAngles().y;
  float pitch = p.CameraMain() ? -p.CameraMain()->GetTransform().LocalEulerAngles().x : 0;
  m_pitch = pitch < -180 ? pitch + 360 : pitch;
  m_away = false;
  m_path = {};
  return true;
}

void SolutionWalker::Begin(PlayerController& p) {
  m_begun = true;
  StartRoutine(FeedLook());
  m_yaw = p.GetTransform().LocalEulerAngles().y;
  m_pitch = 0;
  m_eyeHeight = Eye(p).y - Feet(p).y;
  if (std::getenv("WM_WALK_DEBUG")) {
    for (wm::GameObject* a : GetWorld().FindGameObjectsWithTag("Waypoints")) {
      std::string line;
      for (wm::GameObject* b : GetWorld().FindGameObjectsWithTag("Waypoints")) {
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
    for (ObjectSpawner* s : GetWorld().FindObjectsOfType<ObjectSpawner>(true)) {
      std::erase_if(s->SpawnObjects, [](const wm::Ref<wm::GameObject>& o) { return o.Get() && o->GetComponent<EnemyBase>(); });
      for (auto& o : s->SpawnObjects)
        if (o.Get())
          for (EnemyBase* boss : o->GetComponentsInChildren<EnemyBase>(true)) wm::Destroy(&boss->GetGameObject());
    }
  }
}

void SolutionWalker::Fail(const std::string& why) {
  const std::string label = current < steps.size() ? steps[current].label : "";
  failure = "step " + std::to_string(current + 1) + " (" + label + "): " + why;
  if (PlayerController* p = PlayerController::Instance.Get()) {
    const wm::Vec3 f = Feet(*p);
    failure += fmt::format(" [at {:.2f} {:.2f} {:.2f}, heading for {:.2f} {:.2f} {:.2f}]", f.x, f.y, f.z, m_goal.x, m_goal.y, m_goal.z);
    if (const char* dbg = std::getenv("WM_WALK_DEBUG"); dbg)
      if (GameManager* gm = GameManager::_instance.Get(); gm && gm->touchField.Get())
        failure += fmt::format(" touch active={} dist={:.1f},{:.1f} yaw={:.1f}/{:.1f} pitch={:.1f}", gm->touchField->IsActiveAndEnabled(),
                               gm->touchField->TouchDist().x, gm->touchField->TouchDist().y, p->GetTransform().LocalEulerAngles().y, m_yaw, m_pitch);
      for (DoorController* d : GetWorld().FindObjectsOfType<DoorController>())
        failure += fmt::format(" {}:{}:{:.0f}", d->GetGameObject().Name(), d->isDoorOpen, d->GetTransform().LocalEulerAngles().y);
      if (auto r = solution::Route(f, m_goal)) for (const wm::Vec3& c : r->corners) failure += fmt::format(" ({:.2f} {:.2f} {:.2f})", c.x, c.y, c.z);
  }
  wm::Log::Warn("Solution walk: {}", failure);
  Stick({});
  if (onOver) onOver(*this);
}

void SolutionWalker::Next(const std::string& note) {
  log.push_back(steps[current].label + (note.empty() ? "" : " (" + note + ")") + " at " +
                std::to_string(static_cast<int>(GetWorld().GetTime().time)) + " s");
  wm::Log::Info("Solution walk: {}", log.back());
  ++current;
  m_phase = Phase::Plan;
  m_stepTime = m_phaseTime = 0;
  m_retries = 0;
  m_path = {};
  Stick({});
}

void SolutionWalker::OnLateFrame() {
  PlayerController* p = PlayerController::Instance.Get();
  if (!p || finished || !failure.empty()) return;
  if (!m_begun) Begin(*p);
  if (current >= steps.size()) {
    finished = true;
    Stick({});
    wm::Log::Info("Solution walk: finished");
    if (onOver) onOver(*this);
    return;
  }
  // A cutscene switches the player off: nothing to drive (the look field would not be read);
  // its skip button is pressed, as a player may.
  if (SkipCutSceneButton::PressAnyShown(GetWorld()) || !p->IsActiveAndEnabled()) {
    Stick({});
    m_drag = {};
    m_away = true;
    const solution::Step& step = steps[current];
    if (step.what != solution::Step::Do::Take && step.done && step.done(GetWorld())) Next("");
    return;
  }
  if (m_away && !Resynced(*p)) return;
  const float dt = wm::Time::DeltaTime();
  m_stepTime += dt;
  m_phaseTime += dt;
  if (m_stepTime > kStepTimeout) return Fail("took too long");
  Drive(*p, dt);
}

void SolutionWalker::Drive(PlayerController& p, float dt) {
  const solution::Step& step = steps[current];
  wm::World& world = GetWorld();
  wm::GameObject* target = Target(step);
  using Do = solution::Step::Do;

  switch (m_phase) {
    case Phase::Plan: {
      if (step.what != Do::Take && step.done && step.done(world)) return Next("already so");
      if (!target) {
        if (m_phaseTime > 10) Fail("no object '" + step.target + "'");
        return;
      }
      if (step.what == Do::Take && p.itemCarring.Get() == target) return Next("already carried");
      if (step.what == Do::Reach) {
        wm::NavHit hit;
        if (!wm::Navigation::SamplePosition(target->GetTransform().Position(), 1.5f, hit)) return Fail("not on the mesh");
        m_goal = hit.position;
      } else if (step.what == Do::Crawl) {
        // Through the gap along its thin side, from the side the player is on.
        const wm::Vec3 g = target->GetTransform().Position();
        const auto* box = target->GetComponent<wm::BoxCollider>();
        wm::Vec3 n = box && box->size.x < box->size.z ? wm::Vec3{1, 0, 0} : wm::Vec3{0, 0, 1};
        if (wm::Dot(Feet(p) - g, n) < 0) n = n * -1.0f;
        m_crawlNormal = n * -1.0f;
        wm::NavHit hit;
        if (!wm::Navigation::SamplePosition(g + n * 1.3f - wm::Vec3{0, 0.8f, 0}, 1.0f, hit)) return Fail("no floor before the gap");
        m_goal = hit.position;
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
      if (!WalkTo(p, m_goal, dt)) return;
      m_phase = step.what == Do::Crawl ? Phase::CrawlIn : step.what == Do::Reach ? Phase::Walk : Phase::Aim;
      if (step.what == Do::Reach && m_phaseTime > 5) Fail("arrived, but nothing happened");
      m_phaseTime = 0;
      return;
    }
    case Phase::OpenDoor: {
      wm::GameObject* leaf = m_door.Get();
      DoorController* door = leaf ? leaf->GetComponentInParent<DoorController>() : nullptr;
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
      const wm::Vec2 a = solution::LookAngles({}, m_crawlNormal);
      Turn(a.x, 0);
      if (!LookAt(p, Eye(p) + m_crawlNormal * 3.0f)) return;
      if (p.characterState != CharacterState::Crouch && !Press("crouch")) return Fail("cannot crouch");
      m_phase = Phase::CrawlThrough;
      m_phaseTime = 0;
      return;
    }
    case Phase::CrawlThrough: {
      if (!target) return Fail("the gap went away");
      const float past = wm::Dot(Feet(p) - target->GetTransform().Position(), m_crawlNormal);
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
      if (m_phaseTime > 0.3f) {
        Press("stand");
        m_phaseTime = 0;
      }
      return;
    }
  }
}

bool SolutionWalker::PlanWalk(PlayerController& p, const wm::GameObject& target) {
  auto stand = solution::FindStandPoint(Feet(p), target, m_eyeHeight, kReach, kMaxPitch - 3, &p.GetGameObject());
  if (!stand) return false;
  m_goal = stand->feet;
  m_path = {};
  return true;
}

bool SolutionWalker::WalkTo(PlayerController& p, wm::Vec3 goal, float dt) {
  const wm::Vec3 feet = Feet(p);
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
  const wm::Vec2 a = solution::LookAngles({}, heading);
  Turn(a.x, 0);
  const wm::Transform& body = p.GetTransform();
  Stick({wm::Dot(heading, body.Rotation() * wm::Vec3::Right()), wm::Dot(heading, body.Rotation() * wm::Vec3::Forward())});
  return false;
}

wm::GameObject* SolutionWalker::DoorAhead(PlayerController& p, wm::Vec3 heading) const {
  // Rays from the middle and both shoulders, so a door met at its edge is seen too.
  const wm::Vec3 side{heading.z, 0, -heading.x};
  for (float offset : {0.0f, -0.35f, 0.35f}) {
    std::array<wm::Physics::RaycastHit, 4> hits;
    const wm::Vec3 chest = Feet(p) + wm::Vec3{0, 1.2f, 0} + side * offset;
    const int n = wm::Physics::RaycastAll(chest, heading, kDoorLookAhead, wm::kAllLayers, hits);
    for (int i = 0; i < n; ++i) {
      wm::GameObject& o = hits[i].collider->GetGameObject();
      if (Within(&o, p.GetGameObject())) continue;
      DoorController* door = o.GetComponentInParent<DoorController>();
      if (door && !door->isDoorOpen && door->doorStatus == DoorController::DoorState::Unlock) return &o;
      break;
    }
  }
  return nullptr;
}

bool SolutionWalker::LookAt(PlayerController& p, wm::Vec3 point) {
  const wm::Vec2 a = solution::LookAngles(Eye(p), point);
  Turn(a.x, std::clamp(a.y, -kMaxPitch, kMaxPitch));
  wm::Camera* cam = p.CameraMain();
  return wm::AngleBetween(p.GetTransform().Rotation(), wm::Quat::Euler(0, m_yaw, 0)) < kSettledDegrees &&
         (!cam || wm::AngleBetween(cam->GetTransform().LocalRotation(), wm::Quat::Euler(-m_pitch, 0, 0)) < kSettledDegrees);
}

void SolutionWalker::Turn(float yaw, float pitch) {
  PlayerController* p = PlayerController::Instance.Get();
  if (!p || p->sensitivity <= 0) return;
  const float dyaw = wm::DeltaAngle(m_yaw, yaw), dpitch = pitch - m_pitch;
  if (std::fabs(dyaw) < 1e-3f && std::fabs(dpitch) < 1e-3f) return;
  m_drag = m_drag + wm::Vec2{dyaw / p->sensitivity, dpitch / p->sensitivity};
  m_yaw += dyaw;
  m_pitch = pitch;
}

void SolutionWalker::Stick(wm::Vec2 input) {
  if (GameManager* gm = GameManager::_instance.Get())
    if (wm::Joystick* j = gm->leftJoyStick.Get()) j->SetInput(input);
}

bool SolutionWalker::Press(const char* which) {
  GameManager* gm = GameManager::_instance.Get();
  if (!gm) return false;
  const std::string w = which;
  wm::Button* b = w == "use" ? gm->useBtn.Get() : w == "hide" ? gm->hideBtn.Get() : w == "crouch" ? gm->crouchBtn.Get() : gm->standBtn.Get();
  return b && b->Click();
}
