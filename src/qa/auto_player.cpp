#include "qa/auto_player.hpp"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "core/game_manager.hpp"
#include "cutscenes/black_screen_cut_scene.hpp"
#include "cutscenes/intro_cut_scene.hpp"
#include "cutscenes/skip_cut_scene_button.hpp"
#include "enemy/enemy_base.hpp"
#include "platform/nav/components/navigation.hpp"
#include "platform/physics/components/physics.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_controller.hpp"
#include "qa/solution_plan.hpp"
#include "qa/solution_route.hpp"
#include "qa/solution_walker.hpp"
#include "ui/main_menu_controller.hpp"
#include "ui/ui_game_mode.hpp"
#include "ui/ui_player_name.hpp"
#include "world/doors/door_out_door.hpp"

WM_REGISTER_COMPONENT(AutoPlayer) {}

namespace {

bool Shown(const wm::Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }

bool Shown(const wm::Ref<wm::Button>& b) { return Shown(b.Get()) && b->interactable; }

wm::Toggle* ModeToggle(UIGameMode& ui, GameModeEnum mode) {
  switch (mode) {
    case GameModeEnum::Practice: return ui.practiceMode.Get();
    case GameModeEnum::Easy: return ui.easyMode.Get();
    case GameModeEnum::Normal: return ui.normalMode.Get();
    case GameModeEnum::Hard: return ui.hardMode.Get();
    case GameModeEnum::Extreme: return ui.extremeMode.Get();
  }
  return nullptr;
}

bool Hunting(const EnemyBase& boss) {
  return boss.GetGameObject().ActiveInHierarchy() &&
         (boss.currentState == TypeBehavior::ChasePlayer || boss.currentState == TypeBehavior::Attack);
}

// Whether nothing but the two of them lies between the eye and the boss's chest.
bool InSight(wm::Vec3 eye, const EnemyBase& boss, const PlayerController& p) {
  const wm::Vec3 chest = boss.GetTransform().Position() + wm::Vec3{0, 1.2f, 0};
  const float distance = wm::Distance(eye, chest);
  if (distance > autoplay::kWary) return false;
  std::array<wm::Physics::RaycastHit, 8> hits;
  const int n = wm::Physics::RaycastAll(eye, (chest - eye) * (1 / distance), distance, wm::kAllLayers, hits);
  for (int i = 0; i < n; ++i) {
    const wm::GameObject& o = hits[i].collider->GetGameObject();
    if (&o == &p.GetGameObject() || o.IsDescendantOf(p.GetGameObject()) || &o == &boss.GetGameObject() ||
        o.IsDescendantOf(boss.GetGameObject()) || hits[i].collider->isTrigger)
      continue;
    return false;
  }
  return true;
}

void Stick(wm::Vec2 input) {
  if (GameManager* gm = GameManager::_instance.Get())
    if (wm::Joystick* j = gm->leftJoyStick.Get()) j->SetInput(input);
}

}  // namespace

void AutoPlayer::Progress(const std::string& what) {
  run->lastProgress = wm::Time::UnscaledTime();
  run->lastStep = what;
  wm::Log::Info("Automatic player: {}", what);
}

std::string AutoPlayer::Where() const {
  std::string scene = GetGameObject().GetScene() ? GetGameObject().GetScene()->Name() : "?";
  if (PlayerController* p = PlayerController::Instance.Get()) {
    const wm::Vec3 f = p->GetTransform().Position();
    return fmt::format("{} at {:.1f} {:.1f} {:.1f}, after '{}'", scene, f.x, f.y, f.z, run->lastStep);
  }
  return scene + ", after '" + run->lastStep + "'";
}

void AutoPlayer::End(const std::string& outcome, const std::string& why) {
  if (run->over) return;
  run->over = true;
  StopWalker();
  autoplay::Report r;
  r.outcome = outcome;
  r.why = why;
  r.where = Where();
  GameManager* gm = GameManager::_instance.Get();
  r.playSeconds = gm && gm->scoreTime > 0 ? gm->scoreTime : wm::Time::UnscaledTime();
  r.deaths = run->deaths;
  r.stepsDone = run->stepsDone;
  r.stepsTotal = run->stepsTotal;
  if (run->onOver) run->onOver(r);
  GetWorld().RequestQuit();
}

void AutoPlayer::OnLateFrame() {
  if (!run || run->over) return;
  if (wm::Time::UnscaledTime() - run->lastProgress > autoplay::kStuckAfter)
    return End("stuck", fmt::format("{:.0f} s of game time without progress", autoplay::kStuckAfter));
  Menu();
  SkipCutscenes();
  const std::string scene = GetGameObject().GetScene() ? GetGameObject().GetScene()->Name() : "";
  if (scene == "OUTDOOR") return Outdoor();
  PlayerController* p = PlayerController::Instance.Get();
  GameManager* gm = GameManager::_instance.Get();
  if (!p || !gm || !(p->GetGameObject().ActiveInHierarchy() || gm->isPlayerDead)) return;
  if (scene == "GamePlay") House(*p);
}

void AutoPlayer::Menu() {
  for (UIPlayerName* name : GetWorld().FindObjectsOfType<UIPlayerName>()) {
    if (!Shown(name) || !name->inputName.Get()) continue;
    name->inputName->SetText("Autoplay");
    if (name->btnConfirm.Get() && name->btnConfirm->Click()) Progress("named the player");
  }
  if (!run->newGameAsked)
    for (MainMenuController* menu : GetWorld().FindObjectsOfType<MainMenuController>())
      if (Shown(menu->btnPlay) && menu->btnPlay->Click()) {
        run->newGameAsked = true;
        Progress("pressed New game");
      }
  if (!run->modePicked)
    for (UIGameMode* ui : GetWorld().FindObjectsOfType<UIGameMode>()) {
      if (!Shown(ui)) continue;
      wm::Toggle* t = ModeToggle(*ui, run->mode);
      if (t && !t->IsOn()) t->Click();
      if (t && t->IsOn() && ui->btnStart.Get() && ui->btnStart->Click()) {
        run->modePicked = true;
        Progress(fmt::format("chose {} and Play", autoplay::ModeName(run->mode)));
      }
    }
}

void AutoPlayer::SkipCutscenes() {
  for (IntroCutScene* intro : GetWorld().FindObjectsOfType<IntroCutScene>()) {
    wm::GameObject* o = intro->skipBtn.Get();
    auto* b = o && o->ActiveInHierarchy() ? o->GetComponent<wm::Button>() : nullptr;
    if (b && b->Click()) Progress("skipped the intro");
  }
  for (SkipCutSceneButton* skip : GetWorld().FindObjectsOfType<SkipCutSceneButton>()) {
    wm::GameObject* cutscene = skip->target.Get();
    if (!Shown(skip) || !cutscene || !cutscene->ActiveInHierarchy()) continue;
    auto* b = skip->GetGameObject().GetComponent<wm::Button>();
    if (b && b->Click()) Progress("skipped the cutscene " + cutscene->Name());
  }
}

void AutoPlayer::Outdoor() {
  // The walk to the house starts once the narration has handed over to the in-game interface.
  GameManager* gm = GameManager::_instance.Get();
  if (run->inHouse || !run->modePicked || !gm || !gm->GetGameObject().ActiveInHierarchy()) return;
  for (IntroCutScene* c : GetWorld().FindObjectsOfType<IntroCutScene>()) if (Shown(c)) return;
  for (BlackScreenCutScene* c : GetWorld().FindObjectsOfType<BlackScreenCutScene>()) if (Shown(c)) return;
  if (PlayerController* p = PlayerController::Instance.Get(); p && p->GetGameObject().ActiveInHierarchy()) {
    if (m_walker.Get()) return;
    Progress("walking to the front door");
    wm::GameObject& o = GetWorld().CreateObject("AutoPlayWalker", nullptr, GetGameObject().GetScene());
    SolutionWalker& w = o.AddComponent<SolutionWalker>();
    w.steps = {{solution::Step::Do::Use, "Path/FrontDoor", [](wm::World&) { return false; }, "open the front door"}};
    w.onOver = [this](const SolutionWalker& done) {
      if (!done.failure.empty()) End("stuck", "the walk to the front door failed: " + done.failure);
    };
    m_walker = &w;
    return;
  }
  // The outdoor scene has no body to walk in: the front door is used as its Use button would.
  if ((m_outdoorWait += wm::Time::UnscaledDeltaTime()) < 2 || m_frontDoorUsed) return;
  wm::GameObject* door = GetWorld().Find("Path/FrontDoor");
  DoorOutDoor* use = door ? door->GetComponentInChildren<DoorOutDoor>() : nullptr;
  if (!use) return End("stuck", "no front door (Path/FrontDoor) in the outdoor scene");
  use->Use(nullptr, nullptr, nullptr);
  m_frontDoorUsed = true;
  Progress("used the front door (no player to walk outdoors)");
}

size_t AutoPlayer::StepsDone(const SolutionWalker& w) const {
  return static_cast<size_t>(std::max(0L, m_base + static_cast<long>(w.current)));
}

void AutoPlayer::StopWalker() {
  if (SolutionWalker* w = m_walker.Get()) {
    if (m_walkerBusy && !m_bed.Get()) run->stepsDone = StepsDone(*w);
    w->onOver = nullptr;
    GetWorld().Destroy(&w->GetGameObject());
  }
  m_walker = nullptr;
  m_bed = nullptr;
  Stick({});
}

void AutoPlayer::StartWalker(PlayerController& p) {
  std::vector<solution::Step> steps = solution::HousePlan();
  run->stepsTotal = steps.size();
  size_t start = std::min(run->stepsDone, steps.size());
  // Something carried for the next step may have been dropped (a death, a bed): take it again.
  while (start > 0 && steps[start - 1].what == solution::Step::Do::Take &&
         p.itemCarring.Get() != GetWorld().Find(steps[start - 1].target))
    --start;
  m_base = static_cast<long>(start);
  steps.erase(steps.begin(), steps.begin() + static_cast<long>(start));
  if (wm::GameObject* gap = m_detourTo.empty() ? nullptr : GetWorld().Find(m_detourTo)) {
    const wm::Vec3 feet = p.GetTransform().Position() - wm::Vec3{0, 1, 0};
    wm::GameObject* best = nullptr;
    float nearest = 1e9f;
    for (wm::GameObject* w : GetWorld().FindGameObjectsWithTag("Waypoints")) {
      const float d = wm::Distance(w->GetTransform().Position(), gap->GetTransform().Position());
      if (d < nearest && solution::Route(feet, w->GetTransform().Position())) {
        nearest = d;
        best = w;
      }
    }
    if (best) {
      const wm::Vec3 at = best->GetTransform().Position();
      steps.insert(steps.begin(), {solution::Step::Do::Reach, best->Path(), [at](wm::World&) {
        PlayerController* pc = PlayerController::Instance.Get();
        return pc && wm::Distance(pc->GetTransform().Position() - wm::Vec3{0, 1, 0}, at) < 1.2f;
      }, "go round to " + best->Name()});
      m_base -= 1;  // the detour is not one of the house's steps
    }
  }
  m_detourTo.clear();
  wm::GameObject& o = GetWorld().CreateObject("AutoPlayWalker", nullptr, GetGameObject().GetScene());
  SolutionWalker& w = o.AddComponent<SolutionWalker>();
  w.steps = std::move(steps);
  w.onOver = [this](const SolutionWalker& done) {
    run->stepsDone = StepsDone(done);
    if (done.finished) return End("finished", "every step of the house done");
    wm::Log::Warn("Automatic player: the walk stopped ({}), trying again", done.failure);
    // No route from here: the player stands off the mesh (after a chase or a bed); step back on.
    // The same from a view that would not settle on its target: aim again from a step away.
    if (done.failure.find("no route") != std::string::npos || done.failure.find("cannot aim") != std::string::npos)
      m_nudgeFor = 1.5f;
    // A gap is crawled from the side the player is on: from elsewhere (after a chase) the
    // walk first goes to the waypoint nearest the gap that can be reached.
    const size_t at = done.current;
    if (at < done.steps.size() && done.steps[at].what == solution::Step::Do::Crawl &&
        done.failure.find("no route") != std::string::npos)
      m_detourTo = done.steps[at].target;
    m_restartIn = 1;
    m_walkerBusy = false;
  };
  m_walker = &w;
  m_walkerBusy = true;
}

autoplay::Senses AutoPlayer::Sense(PlayerController& p) {
  GameManager& gm = *GameManager::_instance.Get();
  autoplay::Senses s;
  s.dead = gm.isPlayerDead;
  s.lifeOffered = Shown(gm.useLifePointBtn) || Shown(gm.getLifePointBtn);
  s.hidden = Shown(gm.getoutBtn);
  s.hideOffered = Shown(gm.hideBtn);
  for (EnemyBase* boss : GetWorld().FindObjectsOfType<EnemyBase>()) {
    if (!boss->GetGameObject().ActiveInHierarchy()) continue;
    s.hunted = s.hunted || Hunting(*boss);
    if (wm::Camera* cam = p.CameraMain())
      s.bossSeen = s.bossSeen || InSight(cam->GetTransform().Position(), *boss, p);
    s.bossDistance = std::min(s.bossDistance, wm::Distance(boss->GetTransform().Position(), p.GetTransform().Position()));
  }
  const bool threatened = s.hunted || (s.bossSeen && s.bossDistance < autoplay::kWary);
  m_calm = threatened ? 0 : m_calm + wm::Time::UnscaledDeltaTime();
  s.bedFirst = threatened && NearestBed(p) != nullptr;
  s.calmSeconds = m_calm;
  return s;
}

void AutoPlayer::House(PlayerController& p) {
  if (!run->inHouse) {
    run->inHouse = true;
    m_walker = nullptr;
    Progress("in the house");
  }
  if (SolutionWalker* w = m_walker.Get(); w && !m_bed.Get() && StepsDone(*w) > run->stepsDone) {
    run->stepsDone = StepsDone(*w);
    Progress("step " + std::to_string(run->stepsDone) + ": " + w->log.back());
  }
  GameManager& gm = *GameManager::_instance.Get();
  const autoplay::Action a = autoplay::Decide(Sense(p));
  if (a != m_last) wm::Log::Info("Automatic player: {}", autoplay::ActionName(a));
  m_last = a;
  using A = autoplay::Action;
  if (a != A::Play && a != A::Revive && a != A::GiveUp && a != A::Hide) StopWalker();
  if (a != A::Hide && m_bed.Get()) StopWalker();
  switch (a) {
    case A::Revive:
    case A::GiveUp:
      if (!m_wasDead) {
        m_wasDead = true;
        ++run->deaths;
        m_deadFor = 0;
        StopWalker();
      }
      m_deadFor += wm::Time::UnscaledDeltaTime();
      if (m_deadFor < 1) return;  // the death screen comes up
      m_restartIn = 1.5f;  // the view comes back from the fall before a new walk
      if (a == A::Revive && ((Shown(gm.useLifePointBtn) && gm.useLifePointBtn->Click()) ||
                             (Shown(gm.getLifePointBtn) && gm.getLifePointBtn->Click())))
        return wm::Log::Info("Automatic player: took a life point ({} left)", gm.lifePoint);
      if (m_deadFor > 5) End("game over", fmt::format("caught by the boss, death {}, no life point left", run->deaths));
      return;
    case A::StayHidden: return;
    case A::LeaveBed:
      gm.getoutBtn->Click();
      return;
    case A::Hide:
      if (Shown(gm.hideBtn)) {
        StopWalker();
        gm.hideBtn->Click();
        wm::Log::Info("Automatic player: hid in a bed");
        return;
      }
      return GoToBed(p);
    case A::Flee: return Flee(p);
    case A::Play: break;
  }
  m_wasDead = false;
  if (m_nudgeFor > 0) return Nudge(p);
  if (m_walker.Get() && m_walkerBusy) return;
  if ((m_restartIn -= wm::Time::UnscaledDeltaTime()) > 0) return;
  StopWalker();
  // A new walk starts from a level view (it counts its turns from there): the look field
  // brings the view level, and the body and camera are given a moment to follow (after a
  // death the camera is still coming back from the fall).
  if (wm::Camera* cam = p.CameraMain(); cam && gm.touchField.Get() && p.sensitivity > 0 && m_levelTries < 4) {
    const float pitch = -wm::DeltaAngle(0, cam->GetTransform().LocalEulerAngles().x);
    if (std::fabs(pitch) > 0.5f) {
      ++m_levelTries;
      gm.touchField->Drag({0, -pitch / p.sensitivity});
      m_restartIn = 1;
      return;
    }
  }
  m_levelTries = 0;
  StartWalker(p);
}

void AutoPlayer::Flee(PlayerController& p) {
  // Toward the waypoint that puts the most distance between the player and the boss.
  wm::Vec3 boss;
  float nearest = 1e9f;
  const wm::Vec3 feet = p.GetTransform().Position() - wm::Vec3{0, 1, 0};
  for (EnemyBase* b : GetWorld().FindObjectsOfType<EnemyBase>())
    if (b->GetGameObject().ActiveInHierarchy() && wm::Distance(b->GetTransform().Position(), feet) < nearest) {
      nearest = wm::Distance(b->GetTransform().Position(), feet);
      boss = b->GetTransform().Position();
    }
  std::optional<wm::NavPath> best;
  float bestScore = -1e9f;
  for (wm::GameObject* w : GetWorld().FindGameObjectsWithTag("Waypoints")) {
    const wm::Vec3 at = w->GetTransform().Position();
    const float score = wm::Distance(at, boss) - wm::Distance(at, feet);
    if (score <= bestScore || wm::Distance(at, feet) < 2) continue;
    // The first corner must not lead toward the boss.
    auto path = solution::Route(feet, at);
    if (!path) continue;
    const wm::Vec3 h = solution::Heading(*path, feet);
    if (wm::Dot(h, boss - feet) > 0.5f * (boss - feet).Length()) continue;
    best = path;
    bestScore = score;
  }
  if (!best) return Stick({});
  const wm::Vec3 heading = solution::Heading(*best, feet);
  if (heading.SqrLength() == 0) return Stick({});
  // Face the way out with the look field, then push the stick along it.
  const wm::Vec2 angles = solution::LookAngles({}, heading);
  const float yaw = p.GetTransform().LocalEulerAngles().y;
  GameManager* gm = GameManager::_instance.Get();
  if (gm && gm->touchField.Get() && p.sensitivity > 0) gm->touchField->Drag({wm::DeltaAngle(yaw, angles.x) / p.sensitivity, 0});
  const wm::Transform& body = p.GetTransform();
  Stick({wm::Dot(heading, body.Rotation() * wm::Vec3::Right()), wm::Dot(heading, body.Rotation() * wm::Vec3::Forward())});
}

wm::GameObject* AutoPlayer::NearestBed(PlayerController& p) {
  // A bed whose way from the player is shorter than the nearest boss's way to it.
  const wm::Vec3 feet = p.GetTransform().Position() - wm::Vec3{0, 1, 0};
  wm::GameObject* best = nullptr;
  float bestLength = autoplay::kBedWithin;
  for (wm::GameObject* bed : GetWorld().FindGameObjectsWithTag("Bed")) {
    auto stand = solution::FindStandPoint(feet, *bed, 1.9f, SolutionWalker::kReach, 55, &p.GetGameObject());
    if (!stand) continue;
    auto mine = solution::Route(feet, stand->feet);
    if (!mine || mine->Length() >= bestLength) continue;
    bool first = true;
    for (EnemyBase* b : GetWorld().FindObjectsOfType<EnemyBase>()) {
      if (!b->GetGameObject().ActiveInHierarchy()) continue;
      auto theirs = solution::Route(b->GetTransform().Position(), stand->feet);
      if (theirs && theirs->Length() < mine->Length() + 1) first = false;
    }
    if (!first) continue;
    best = bed;
    bestLength = mine->Length();
  }
  return best;
}

void AutoPlayer::GoToBed(PlayerController& p) {
  if (m_bed.Get() && m_walker.Get()) return;
  wm::GameObject* bed = NearestBed(p);
  if (!bed) return Flee(p);
  StopWalker();
  wm::Log::Info("Automatic player: running for {}", bed->Name());
  wm::GameObject& o = GetWorld().CreateObject("AutoPlayHide", nullptr, GetGameObject().GetScene());
  SolutionWalker& w = o.AddComponent<SolutionWalker>();
  GameManager* gm = GameManager::_instance.Get();
  w.steps = {{solution::Step::Do::Hide, bed->Path(), [gm](wm::World&) { return gm && Shown(gm->getoutBtn); }, "hide in " + bed->Name()}};
  w.onOver = [this](const SolutionWalker&) { m_bed = nullptr; };
  m_walker = &w;
  m_walkerBusy = false;
  m_bed = bed;
}

void AutoPlayer::Nudge(PlayerController& p) {
  m_nudgeFor -= wm::Time::UnscaledDeltaTime();
  const wm::Vec3 feet = p.GetTransform().Position() - wm::Vec3{0, 1, 0};
  // Toward the nearest waypoint a route reaches from the nearest point of the mesh.
  wm::NavHit hit;
  wm::Vec3 toward = feet;
  if (wm::Navigation::SamplePosition(feet, 4.0f, hit)) toward = hit.position;
  float best = 1e9f;
  for (wm::GameObject* w : GetWorld().FindGameObjectsWithTag("Waypoints")) {
    const float d = wm::Distance(w->GetTransform().Position(), feet);
    if (d < best && d > 1 && solution::Route(toward, w->GetTransform().Position())) {
      best = d;
      if (wm::Distance(toward, feet) < 0.5f) toward = w->GetTransform().Position();
    }
  }
  wm::Vec3 heading = toward - feet;
  heading.y = 0;
  if (m_nudgeFor <= 0 || heading.SqrLength() < 1e-4f) {
    m_nudgeFor = 0;
    return Stick({});
  }
  heading = heading * (1 / heading.Length());
  const wm::Transform& body = p.GetTransform();
  Stick({wm::Dot(heading, body.Rotation() * wm::Vec3::Right()), wm::Dot(heading, body.Rotation() * wm::Vec3::Forward())});
}
