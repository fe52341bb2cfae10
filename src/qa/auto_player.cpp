#include "qa/auto_player.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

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
#include "ui/main_menu_controller.hpp"
#include "ui/ui_game_mode.hpp"
#include "ui/ui_player_name.hpp"
#include "world/doors/door_controller.hpp"

namespace {

using solution::FeetOf;

constexpr float kHearBoss = 20;        // metres: its steps and laugh carry through the house
constexpr float kPatience = 120;       // seconds without progress before it takes risks
constexpr float kSenseEvery = 0.25f;   // seconds between the costly looks (beds)
constexpr float kCoverEvery = 0.5f;    // seconds between choices of cover
constexpr float kCoverReach = 30;      // metres of path a cover may lie away
constexpr float kPassBy = 3;           // metres a route to cover keeps from the boss
constexpr int kWalkRetries = 30;       // failed walks at one step before the run counts as stuck
constexpr float kInItsWay = 5;         // metres of the boss's way within which it walks into the player
constexpr float kLongestInBed = 40;    // seconds in a bed after which only the hunt keeps it there
constexpr float kStandingStill = 0.04f; // (m/s)²: slower than this the boss counts as standing
constexpr float kAtTheBed = 8;         // metres of the boss's way to a hidden player that keep it hidden
constexpr float kReachMargin = 0.8f;   // metres kept beyond the boss's reach when running past it
constexpr float kOutOfSightWorth = 8;  // metres of lead a place out of the boss's sight is worth
constexpr float kLookAhead = 2.5f;     // seconds of the boss's walk foreseen
constexpr size_t kWeighed = 20;        // covers weighed by the rooms open from them
constexpr float kOpenRoomWorth = 3;    // score a room still open from a cover is worth
constexpr int kOpenRoomsCounted = 5;
constexpr float kTurnsWithin = 4;      // metres within which the boss may turn and see
constexpr float kBehind = -0.3f;       // cosine: further round than this is behind its back
constexpr float kCoverWithin = 8;      // metres of path to cover that count as in reach of a catch
constexpr float kMomentEvery = 0.25f;  // seconds between the moments kept to judge a catch
constexpr float kItsSightLine = 2;     // metres above the feet its sight aims at (the body's centre, lifted a metre)
constexpr float kFleeReach = 15;       // metres of path a chased player's flight may run
constexpr float kForeseeStep = 0.25f;  // seconds between the foreseen instants of a flight
constexpr float kStandAfter = 1.5f;    // seconds a flight is foreseen after its arrival, at least
constexpr float kFlightHorizon = 8;    // seconds every flight is foreseen (standing once there)
constexpr float kHideTime = 1.0f;      // seconds from a bed's side to lying hidden in it
constexpr float kBreakHold = 1;        // seconds its sight must stay lost for a chase to count as broken
constexpr float kHere = 0.6f;          // metres within which a place is where the player stands
constexpr float kKeepChoice = 0.75f;   // seconds of a flight a change of choice must gain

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
  return boss.currentState == TypeBehavior::ChasePlayer || boss.currentState == TypeBehavior::Attack;
}

// The point nearest `c` on the segment a–b.
wm::Vec3 Closest(wm::Vec3 a, wm::Vec3 b, wm::Vec3 c) {
  const wm::Vec3 ab = b - a;
  const float len2 = ab.SqrLength();
  const float t = len2 > 0 ? std::clamp(wm::Dot(c - a, ab) / len2, 0.0f, 1.0f) : 0;
  return a + ab * t;
}

// The point `s` metres along `path` (its end beyond).
wm::Vec3 PointAlong(const wm::NavPath& path, float s) {
  if (path.corners.empty()) return {};
  for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
    const float leg = wm::Distance(path.corners[i], path.corners[i + 1]);
    if (s <= leg) return leg > 0 ? path.corners[i] + (path.corners[i + 1] - path.corners[i]) * (s / leg) : path.corners[i];
    s -= leg;
  }
  return path.corners.back();
}

}  // namespace

AutoPlayer::AutoPlayer(wm::World& world, GameModeEnum mode, std::function<void(const autoplay::Report&)> onOver,
                       double soakSeconds)
    : m_world(world), m_hands(world), m_mode(mode), m_onOver(std::move(onOver)), m_soakSeconds(soakSeconds) {}

void AutoPlayer::Progress(const std::string& what) {
  m_lastProgress = wm::Time::UnscaledTime();
  m_lastStep = what;
  wm::Log::Info("Automatic player: {}", what);
}

std::string AutoPlayer::Where() const {
  if (PlayerController* p = PlayerController::Instance.Get()) {
    const wm::Vec3 f = p->GetTransform().Position();
    return fmt::format("{} at {:.1f} {:.1f} {:.1f}, after '{}'", m_scene, f.x, f.y, f.z, m_lastStep);
  }
  return m_scene + ", after '" + m_lastStep + "'";
}

void AutoPlayer::End(const std::string& outcome, const std::string& why) {
  if (m_over) return;
  m_over = true;
  m_hands.Stick({});
  autoplay::Report r;
  r.outcome = outcome;
  r.why = why;
  r.where = Where();
  GameManager* gm = GameManager::_instance.Get();
  r.playSeconds = gm && gm->scoreTime > 0 ? gm->scoreTime : wm::Time::UnscaledTime() - m_runStart;
  r.deaths = m_deaths;
  r.stillDeaths = m_stillDeaths;
  r.stepsDone = m_stepsDone;
  r.stepsTotal = m_stepsTotal;
  m_walker.reset();
  m_away.reset();
  if (m_onOver) m_onOver(r);
  if (wm::Time::UnscaledTime() >= m_soakSeconds) return m_hands.Quit();
  m_betweenRuns = true;
  m_lastProgress = wm::Time::UnscaledTime();
}

void AutoPlayer::BackToMenu() {
  // The end screen's (or the thanks') menu button, as a player leaves a run; on the menu the
  // next run starts afresh.
  GameManager* gm = GameManager::_instance.Get();
  if (gm)
    for (const wm::Ref<wm::GameObject>& panel : {gm->EndGameUI, gm->ThanksKiu})
      if (wm::GameObject* o = panel.Get(); o && o->ActiveInHierarchy())
        if (wm::GameObject* b = o->Find("MainMenuButton")) m_hands.Press(b->GetComponent<wm::Button>());
  bool menu = false;
  for (MainMenuController* c : m_world.FindObjectsOfType<MainMenuController>()) menu = menu || Shown(c->btnPlay);
  if (!menu) {
    if (wm::Time::UnscaledTime() - m_lastProgress > 120) m_hands.Quit();  // no way back to the menu
    return;
  }
  m_betweenRuns = m_over = m_modePicked = m_inHouse = false;
  m_stepsDone = m_stepsTotal = m_walkBase = 0;
  m_deaths = m_stillDeaths = m_walkFailures = 0;
  m_moments.clear();
  m_caught = false;
  m_lastStep = "the menu";
  m_lastFailure.clear();
  m_walker.reset();
  m_away.reset();
  m_cover.reset();
  m_bed = nullptr;
  m_plannedWay = {};
  m_bossKnown = m_wasDead = false;
  m_calm = 1e9f;
  m_last = autoplay::Action::Play;
  m_runStart = wm::Time::UnscaledTime();
  Progress("back on the menu for the next run");
}

void AutoPlayer::Act() {
  if (m_betweenRuns) return BackToMenu();
  if (m_over) return;
  // The ending has played and its thanks show: the run is won.
  if (GameManager* gm = GameManager::_instance.Get(); m_inHouse && gm && gm->ThanksKiu.Get() && gm->ThanksKiu->ActiveInHierarchy()) {
    if (m_stepsTotal > 0) m_stepsDone = m_stepsTotal;
    return End("finished", "the ending played");
  }
  if (wm::Time::UnscaledTime() - m_lastProgress > autoplay::kStuckAfter)
    return End("stuck", fmt::format("{:.0f} s of game time without progress{}", autoplay::kStuckAfter,
                                    m_lastFailure.empty() ? "" : "; the last walk stopped: " + m_lastFailure));
  wm::Scene* scene = m_world.ActiveScene();
  m_scene = scene ? scene->Name() : "";
  Menu();
  SkipCutscenes();
  PlayerController* p = PlayerController::Instance.Get();
  GameManager* gm = GameManager::_instance.Get();
  if (!p || !gm) return;
  if (m_scene == "OUTDOOR") return Outdoor(*p);
  if (m_scene == "GamePlay" && (p->GetGameObject().ActiveInHierarchy() || gm->isPlayerDead)) House(*p);
}

void AutoPlayer::Menu() {
  bool naming = false;
  for (UIPlayerName* name : m_world.FindObjectsOfType<UIPlayerName>()) {
    if (!Shown(name) || !name->inputName.Get()) continue;
    naming = true;
    m_hands.Type(*name->inputName.Get(), "Autoplay");
    if (m_hands.Press(name->btnConfirm.Get())) Progress("named the player");
  }
  if (m_modePicked || naming) return;
  bool choosing = false;
  for (UIGameMode* ui : m_world.FindObjectsOfType<UIGameMode>()) {
    if (!Shown(ui)) continue;
    choosing = true;
    wm::Toggle* t = ModeToggle(*ui, m_mode);
    if (!t) continue;
    if (!t->IsOn()) m_hands.Press(*t);
    if (t->IsOn() && m_hands.Press(ui->btnStart.Get())) {
      m_modePicked = true;
      Progress(fmt::format("chose {} and Play", autoplay::ModeName(m_mode)));
    }
  }
  // New game, whenever the menu offers it (a dialog that came up over it may have taken the press).
  if (!choosing)
    for (MainMenuController* menu : m_world.FindObjectsOfType<MainMenuController>())
      if (m_hands.Press(menu->btnPlay.Get())) Progress("pressed New game");
}

void AutoPlayer::SkipCutscenes() {
  for (IntroCutScene* intro : m_world.FindObjectsOfType<IntroCutScene>()) {
    wm::GameObject* o = intro->skipBtn.Get();
    if (o && o->ActiveInHierarchy() && m_hands.Press(o->GetComponent<wm::Button>())) Progress("skipped the intro");
  }
  // A skip button shows only while its cutscene plays (most name none: theirs is the one they
  // sit in). The boss goes on about the house meanwhile, so every cutscene is skipped at once.
  for (SkipCutSceneButton* skip : m_world.FindObjectsOfType<SkipCutSceneButton>()) {
    if (!Shown(skip)) continue;
    const wm::GameObject* cutscene = skip->target.Get() ? skip->target.Get() : skip->GetGameObject().Parent();
    if (m_hands.Press(skip->GetGameObject().GetComponent<wm::Button>()))
      Progress("skipped the cutscene " + (cutscene ? cutscene->Path() : skip->GetGameObject().Path()));
  }
}

void AutoPlayer::Outdoor(PlayerController& p) {
  // The walk to the house starts once the narration has handed over to the in-game interface.
  GameManager* gm = GameManager::_instance.Get();
  if (m_inHouse || !m_modePicked || !gm->GetGameObject().ActiveInHierarchy() || !p.GetGameObject().ActiveInHierarchy()) return;
  for (IntroCutScene* c : m_world.FindObjectsOfType<IntroCutScene>()) if (Shown(c)) return;
  for (BlackScreenCutScene* c : m_world.FindObjectsOfType<BlackScreenCutScene>()) if (Shown(c)) return;
  if (!m_walker) {
    Progress("walking to the front door");
    m_walker = std::make_unique<SolutionWalker>(
        m_world, m_hands,
        std::vector<solution::Step>{{solution::Step::Do::Use, "Path/FrontDoor", [](wm::World&) { return false; }, "open the front door"}});
  }
  m_walker->Update();
  if (!m_walker->failure.empty()) End("stuck", "the walk to the front door failed: " + m_walker->failure);
}

// --- the house ---------------------------------------------------------------------------

EnemyBase* AutoPlayer::Boss(PlayerController& p) const {
  // The nearest boss a player would know of: seen, or heard within kHearBoss.
  EnemyBase* nearest = nullptr;
  float best = kHearBoss;
  for (EnemyBase* b : m_world.FindObjectsOfType<EnemyBase>()) {
    const float d = wm::Distance(b->GetTransform().Position(), FeetOf(p));
    if (d < best) {
      best = d;
      nearest = b;
    }
  }
  return nearest;
}

bool AutoPlayer::Exposed(wm::Vec3 at, const EnemyBase& boss, const PlayerController& p, float within) const {
  // A boss that stands looking about (or stands at all) may face any way next.
  const bool turning = boss.currentState == TypeBehavior::LookAround || m_bossMotion.SqrLength() < kStandingStill;
  return SeenFrom(boss.GetTransform().Position(), turning ? wm::Vec3{} : boss.GetTransform().Forward(), at, boss, p, within);
}

bool AutoPlayer::SeenFrom(wm::Vec3 bossAt, wm::Vec3 facing, wm::Vec3 at, const EnemyBase& boss, const PlayerController& p,
                          float within, float height) const {
  // Whether a boss standing at `bossAt`, facing so, would see a body standing at `at` (feet):
  // near, before it (or so near that it may turn), with nothing between.
  const wm::Vec3 eye = bossAt + wm::Vec3::Up();
  const wm::Vec3 body = at + wm::Vec3{0, height, 0};
  const float distance = wm::Distance(eye, body);
  if (distance > within) return false;
  if (distance < 1e-3f) return true;
  wm::Vec3 toward = body - eye;
  toward.y = facing.y = 0;
  if (distance > kTurnsWithin && toward.SqrLength() > 0 && facing.SqrLength() > 0 &&
      wm::Dot(toward.Normalized(), facing.Normalized()) < kBehind)
    return false;
  std::array<wm::Physics::RaycastHit, 8> hits;
  const int n = wm::Physics::RaycastAll(eye, (body - eye) * (1 / distance), distance,
                                        static_cast<wm::LayerMask>(boss.obstacleMask), hits);
  for (int i = 0; i < n; ++i) {
    const wm::GameObject& o = hits[i].collider->GetGameObject();
    if (hits[i].collider->isTrigger || &o == &p.GetGameObject() || o.IsDescendantOf(p.GetGameObject()) ||
        &o == &boss.GetGameObject() || o.IsDescendantOf(boss.GetGameObject()))
      continue;
    return false;
  }
  return true;
}

float AutoPlayer::BossWay(const EnemyBase& boss, wm::Vec3 to) const {
  auto way = solution::Route(boss.GetTransform().Position(), to);
  return way ? way->Length() : 1e9f;  // no way: a locked door between
}

bool AutoPlayer::WayPassesBoss(const EnemyBase& boss, const PlayerController& p, float radius) const {
  // The next stretch of the way the walk last planned, a metre at a time, from where it passes
  // nearest the player: any point of it the boss would see.
  const std::vector<wm::Vec3>& corners = m_plannedWay.corners;
  if (corners.size() < 2) return false;
  const wm::Vec3 bossAt = boss.GetTransform().Position();
  const wm::Vec3 feet = FeetOf(p);
  size_t leg = 0;
  float nearest = 1e9f;
  for (size_t i = 0; i + 1 < corners.size(); ++i)
    if (const float d = wm::Distance(Closest(corners[i], corners[i + 1], feet), feet); d < nearest) {
      nearest = d;
      leg = i;
    }
  wm::Vec3 from = Closest(corners[leg], corners[leg + 1], feet);
  float walked = 0;
  for (size_t i = leg + 1; i < corners.size() && walked < 10; ++i) {
    const float length = wm::Distance(from, corners[i]);
    for (float t = 0; t < length && walked + t < 10; t += 1) {
      const wm::Vec3 at = from + (corners[i] - from) * (t / length);
      if (wm::Distance(at, bossAt) < radius * 0.75f && Exposed(at, boss, p, radius)) return true;
    }
    walked += length;
    from = corners[i];
  }
  return false;
}

autoplay::Flight AutoPlayer::Foresee(const PlayerController& p, const EnemyBase& boss, const wm::NavPath& chase,
                                     const wm::NavPath& way, float hideAfter) const {
  // The player runs along `way` (then stands, or lies hidden `hideAfter` seconds after
  // arriving when that is not negative); the boss runs its way to where the player stood,
  // then along the player's track, or cuts across where its own way to a point is shorter.
  const wm::Vec3 bossAt = boss.GetTransform().Position();
  const float mine = std::max(p.movermentSpeed, 0.1f), its = std::max(boss.runSpeed, 0.1f);
  const float length = way.Length(), behind = chase.Length();
  const float arrive = length / mine;
  std::vector<autoplay::Instant> instants;
  for (float t = 0; t <= std::max(kFlightHorizon, arrive + kStandAfter); t += kForeseeStep) {
    const float s = std::min(mine * t, length), run = its * t;
    const wm::Vec3 at = PointAlong(way, s);
    float gap = behind + s - run;
    wm::Vec3 bossThen = run < behind ? PointAlong(chase, run) : PointAlong(way, std::min(run - behind, s));
    if (wm::Distance(bossAt, at) < behind + s)
      if (auto across = solution::Route(bossAt, at); across && across->Length() - run < gap) {
        gap = across->Length() - run;
        bossThen = PointAlong(*across, std::max(run, 0.0f));
      }
    autoplay::Instant i;
    i.time = t;
    i.gap = gap;
    i.apart = wm::Distance(bossThen, at);
    i.seen = SeenFrom(bossThen, {}, at, boss, p, boss.viewRadius, kItsSightLine);
    i.hidden = hideAfter >= 0 && t >= arrive + hideAfter;
    instants.push_back(i);
  }
  return autoplay::Foresee(instants, boss.attackRange, boss.detectRange, kBreakHold);
}

// Where the player might go from `feet`: where it stands, the cover it heads for, the boss's
// waypoints, and the mesh on rings of 2.5 to 12 m around it (twelve directions each).
std::vector<wm::Vec3> AutoPlayer::Places(wm::Vec3 feet) const {
  std::vector<wm::Vec3> places{feet};
  if (m_cover) places.push_back(m_cover->feet);
  for (wm::GameObject* w : m_world.FindGameObjectsWithTag("Waypoints")) places.push_back(w->GetTransform().Position());
  for (float r : {2.5f, 5.0f, 8.0f, 12.0f})
    for (int i = 0; i < 12; ++i) {
      const float a = static_cast<float>(i) * 0.5236f;
      wm::NavHit hit;
      if (wm::Navigation::SamplePosition(feet + wm::Vec3{std::cos(a) * r, 0, std::sin(a) * r}, 1.0f, hit))
        places.push_back(hit.position);
    }
  return places;
}

std::optional<AutoPlayer::Cover> AutoPlayer::FindFlight(PlayerController& p, const EnemyBase& boss,
                                                        autoplay::Flight* flight) const {
  // Chased by a boss that runs faster than the player, keeping away is no escape: what ends a
  // chase is its sight lost beyond the distance at which it senses the player anyway. Places
  // around the player and the rooms' waypoints, each foreseen as a flight there: the chase
  // that breaks soonest, else the flight that lasts longest.
  const wm::Vec3 feet = FeetOf(p);
  const wm::Vec3 bossAt = boss.GetTransform().Position();
  auto chase = solution::Route(bossAt, feet);
  if (!chase) return std::nullopt;  // no way to the player: it cannot catch it
  const std::vector<wm::Vec3> places = Places(feet);
  std::optional<Cover> best;
  autoplay::Flight bestFlight{autoplay::Flight::End::Caught, -1};
  for (size_t i = 0; i < places.size(); ++i) {
    wm::NavPath way;
    way.status = wm::NavPath::Status::Complete;
    way.corners = {feet};
    if (i > 0) {
      auto route = solution::Route(feet, places[i]);
      if (!route || route->Length() > kFleeReach) continue;
      // A closed door on the way costs the time to open it, which a chased player has not.
      if (ClosedDoorOn(feet, *route, p)) continue;
      way = *route;
    }
    autoplay::Flight f = Foresee(p, boss, *chase, way, -1);
    // Standing is no flight: where the chase goes on, moving at least makes the boss's way longer.
    if (wm::Distance(places[i], feet) < kHere && f.end != autoplay::Flight::End::Breaks) continue;
    // Keeps to its choice unless another is clearly better.
    if (m_cover && i == 1) f.time += f.end == autoplay::Flight::End::Breaks ? -kKeepChoice : kKeepChoice;
    if (!best || autoplay::Better(f, bestFlight)) {
      bestFlight = f;
      const float score = f.end == autoplay::Flight::End::Breaks ? 100 - f.time
                          : f.end == autoplay::Flight::End::Open ? 50 + f.time
                                                                 : f.time;
      best = Cover{places[i], score};
    }
  }
  if (flight) *flight = bestFlight;
  if (!best)
    if (auto out = CoverInReach(p, boss)) best = Cover{*out, 0};
  return best;
}

std::optional<AutoPlayer::Cover> AutoPlayer::Escape(PlayerController& p, const EnemyBase& boss,
                                                    std::optional<Cover> kept) const {
  // The cover it would keep away at stands, unless its flight there is foreseen to end worse in
  // kind (caught, or still seen, where the best flight found breaks the chase).
  autoplay::Flight fled;
  std::optional<Cover> flight = FindFlight(p, boss, &fled);
  if (!flight) return kept;
  if (!kept) return flight;
  const wm::Vec3 feet = FeetOf(p);
  auto chase = solution::Route(boss.GetTransform().Position(), feet);
  auto way = solution::Route(feet, kept->feet);
  const autoplay::Flight there =
      chase && way ? Foresee(p, boss, *chase, *way, -1) : autoplay::Flight{autoplay::Flight::End::Caught, 0};
  return autoplay::Surer(fled, there) ? flight : kept;
}

std::optional<AutoPlayer::Cover> AutoPlayer::FindCover(PlayerController& p, const EnemyBase& boss, bool hunted,
                                                       float radius) const {
  // Places around the player and the rooms' waypoints, each judged by how far the boss would
  // have to walk there, whether it would see it, and how far the player has to go; routes that
  // run past the boss are refused.
  const wm::Vec3 feet = FeetOf(p);
  const wm::Vec3 bossAt = boss.GetTransform().Position();
  const std::vector<wm::Vec3> places = Places(feet);
  // Where the boss will be if it goes on as it goes (a player sees it walk).
  wm::Vec3 ahead = bossAt;
  const bool moving = m_bossMotion.SqrLength() > 0.04f;
  if (wm::NavHit hit; moving && wm::Navigation::SamplePosition(bossAt + m_bossMotion * kLookAhead, 1.5f, hit)) ahead = hit.position;
  std::vector<Cover> judged;
  const float bossNear = wm::Distance(bossAt, feet);
  const float speeds = p.movermentSpeed > 0 ? boss.runSpeed / p.movermentSpeed : 1.5f;
  for (size_t i = 0; i < places.size(); ++i) {
    const wm::Vec3 c = places[i];
    float length = 0;
    if (i > 0) {
      auto way = solution::Route(feet, c);
      if (!way || way->Length() > kCoverReach) continue;
      length = way->Length();
      // Not past the boss: every leg keeps its distance (chased, only out of its reach: past
      // a boss slower than the player is a way out of a corner).
      const float keep = hunted ? boss.attackRange + kReachMargin : kPassBy;
      wm::Vec3 from = feet;
      bool past = false;
      for (const wm::Vec3& corner : way->corners) {
        const float gap = wm::Distance(Closest(from, corner, bossAt), bossAt);
        if (gap < keep && !(from.x == feet.x && from.z == feet.z && bossNear < keep + 0.5f &&
                            wm::Dot(corner - feet, bossAt - feet) < 0))
          past = true;
        from = corner;
      }
      if (past) continue;
      // A closed door on the way costs the time to open it, which a chased player has not.
      if (hunted && ClosedDoorOn(feet, *way, p)) continue;
    }
    // The nearest place out of its sight that does not bring the boss nearer: running off
    // into the far end of the house only corners the player there.
    const float bossWayToCover = BossWay(boss, c);
    const float bossWay = std::min(bossWayToCover, 15.0f);
    const bool seen = Exposed(c, boss, p, radius) || (moving && SeenFrom(ahead, m_bossMotion, c, boss, p, radius));
    float score = 0.5f * bossWay - 0.6f * length - (seen ? 30.0f : 0.0f) - (bossWay < kInItsWay ? 10.0f : 0.0f);
    // Chased: the place it reaches with the boss furthest behind, out of its sight if it can
    // (the chase ends where its sight is broken).
    if (hunted) score = std::min(bossWayToCover, 30.0f) - length * speeds + (seen ? 0.0f : kOutOfSightWorth);
    if (m_cover && i == 1) score += 1.5f;  // keeps to its choice unless another is clearly better
    judged.push_back(Cover{c, score});
  }
  if (judged.empty()) return std::nullopt;
  // The best few are weighed by the rooms still open from there, on ways that keep off the
  // boss: a far corner with one way out is a trap once it comes that way.
  std::sort(judged.begin(), judged.end(), [](const Cover& a, const Cover& b) { return a.score > b.score; });
  // Chased, it keeps moving: standing, it only waits for the boss. Cornered, it makes for a
  // place out of the boss's sight that it reaches first, if there is one.
  if (hunted) {
    for (const Cover& c : judged)
      if (wm::Distance(c.feet, feet) >= kHere) return c;
    if (auto out = CoverInReach(p, boss)) return Cover{*out, judged.front().score};
    return judged.front();
  }
  const std::vector<wm::GameObject*> rooms = m_world.FindGameObjectsWithTag("Waypoints");
  for (size_t i = 0; i < judged.size() && i < kWeighed; ++i) {
    int open = 0;
    for (wm::GameObject* room : rooms) {
      auto way = solution::Route(judged[i].feet, room->GetTransform().Position());
      if (!way) continue;
      bool clear = true;
      wm::Vec3 from = judged[i].feet;
      for (const wm::Vec3& corner : way->corners) {
        if (wm::Distance(Closest(from, corner, bossAt), bossAt) < kPassBy + 1 ||
            wm::Distance(Closest(from, corner, ahead), ahead) < kPassBy + 1)
          clear = false;
        from = corner;
      }
      open += clear;
    }
    judged[i].score += kOpenRoomWorth * static_cast<float>(std::min(open, kOpenRoomsCounted));
  }
  return *std::max_element(judged.begin(), judged.begin() + static_cast<long>(std::min(judged.size(), kWeighed)),
                           [](const Cover& a, const Cover& b) { return a.score < b.score; });
}

bool AutoPlayer::ClosedDoorOn(wm::Vec3 from, const wm::NavPath& way, const PlayerController& p) const {
  for (const wm::Vec3& corner : way.corners) {
    const wm::Vec3 a = from + wm::Vec3{0, 1.2f, 0}, b = corner + wm::Vec3{0, 1.2f, 0};
    const float length = wm::Distance(a, b);
    from = corner;
    if (length < 1e-3f) continue;
    std::array<wm::Physics::RaycastHit, 8> hits;
    const int n = wm::Physics::RaycastAll(a, (b - a) * (1 / length), length, wm::kAllLayers, hits);
    for (int i = 0; i < n; ++i) {
      const wm::GameObject& o = hits[i].collider->GetGameObject();
      if (&o == &p.GetGameObject() || o.IsDescendantOf(p.GetGameObject())) continue;
      if (const DoorController* door = o.GetComponentInParent<DoorController>(); door && !door->isDoorOpen) return true;
    }
  }
  return false;
}

wm::GameObject* AutoPlayer::NearestBed(PlayerController& p, const EnemyBase* boss) const {
  // A bed the player reaches before the boss does, at the boss's running speed.
  const wm::Vec3 feet = FeetOf(p);
  wm::GameObject* best = nullptr;
  float bestLength = autoplay::kBedWithin;
  const float speeds = boss && p.movermentSpeed > 0 ? boss->runSpeed / p.movermentSpeed : 1.5f;
  for (wm::GameObject* bed : m_world.FindGameObjectsWithTag("Bed")) {
    auto stand = solution::FindStandPoint(feet, *bed, 1.9f, SolutionWalker::kReach, 55, &p.GetGameObject());
    if (!stand) continue;
    auto mine = solution::Route(feet, stand->feet);
    if (!mine || mine->Length() >= bestLength) continue;
    if (!boss) {
      best = bed;
      bestLength = mine->Length();
      continue;
    }
    // Its side reached with a lead on the boss; chased by a faster boss, which closes in on the
    // way, also a bed lain in before the boss comes within reach, and none behind a closed door.
    bool first = BossWay(*boss, stand->feet) >= mine->Length() * speeds + 1.5f;
    if (Hunting(*boss) && boss->runSpeed > p.movermentSpeed) {
      if (auto chase = solution::Route(boss->GetTransform().Position(), feet)) {
        if (ClosedDoorOn(feet, *mine, p)) continue;
        first = first || Foresee(p, *boss, *chase, *mine, kHideTime).end == autoplay::Flight::End::Breaks;
      } else {
        first = true;  // no way to the player: it cannot catch it
      }
    }
    if (!first) continue;
    best = bed;
    bestLength = mine->Length();
  }
  return best;
}

std::optional<wm::Vec3> AutoPlayer::CoverInReach(PlayerController& p, const EnemyBase& boss) const {
  // A place near by that the boss, where it stands, would not see, and that the player reaches
  // at a run before the boss comes within its reach of it, on a way that keeps out of that reach.
  const wm::Vec3 feet = FeetOf(p);
  const wm::Vec3 bossAt = boss.GetTransform().Position();
  const float mine = std::max(p.movermentSpeed, 0.1f);
  for (float r : {1.5f, 3.0f, 5.0f, 8.0f})
    for (int i = 0; i < 12; ++i) {
      const float a = static_cast<float>(i) * 0.5236f;
      wm::NavHit hit;
      if (!wm::Navigation::SamplePosition(feet + wm::Vec3{std::cos(a) * r, 0, std::sin(a) * r}, 1.0f, hit)) continue;
      const wm::Vec3 c = hit.position;
      if (SeenFrom(bossAt, {}, c, boss, p, boss.viewRadius, kItsSightLine)) continue;
      auto way = solution::Route(feet, c);
      if (!way || way->Length() > kCoverWithin) continue;
      const float bossWay = BossWay(boss, c);
      if (bossWay < boss.detectRange || way->Length() / mine >= (bossWay - boss.attackRange) / boss.runSpeed) continue;
      bool past = false;
      wm::Vec3 from = feet;
      for (const wm::Vec3& corner : way->corners) {
        past = past || wm::Distance(Closest(from, corner, bossAt), bossAt) < boss.attackRange + kReachMargin;
        from = corner;
      }
      if (!past) return c;
    }
  return std::nullopt;
}

void AutoPlayer::Remember(PlayerController& p, const autoplay::Senses& s) {
  if ((m_momentAge += wm::Time::UnscaledDeltaTime()) < kMomentEvery || s.dead || s.hidden || p.IsTurningTowardAttacker()) return;
  m_momentAge = 0;
  const double now = wm::Time::UnscaledTime();
  const EnemyBase* boss = Boss(p);
  const wm::Vec3 f = FeetOf(p);
  const bool near = boss && (s.hunted || s.bossWay < s.dangerRadius);
  m_moments.push_back({now, f.x, f.z, near && CoverInReach(p, *boss).has_value()});
  while (!m_moments.empty() && m_moments.front().time < now - 2 * autoplay::kStillWindow) m_moments.erase(m_moments.begin());
}

void AutoPlayer::JudgeCatch(PlayerController& p) {
  // The boss strikes: the view turns to it, then the death screen comes.
  if (!p.IsTurningTowardAttacker()) {
    m_caught = m_caught && GameManager::_instance.Get()->isPlayerDead;
    return;
  }
  if (m_caught) return;
  m_caught = true;
  const bool still = autoplay::StoodStillByCover(m_moments, wm::Time::UnscaledTime());
  m_stillDeaths += still;
  const wm::Vec3 f = FeetOf(p);
  wm::Log::Info("Automatic player: caught at {:.1f} s, at {:.1f} {:.1f}; {}", wm::Time::UnscaledTime(), f.x, f.z,
                still ? "it stood still with cover out of the boss's sight in reach" : "not standing by cover");
  m_moments.clear();
}

autoplay::Senses AutoPlayer::Sense(PlayerController& p) {
  GameManager& gm = *GameManager::_instance.Get();
  autoplay::Senses s;
  s.dead = gm.isPlayerDead;
  s.lifeOffered = Shown(gm.useLifePointBtn) || Shown(gm.getLifePointBtn);
  s.hidden = Shown(gm.getoutBtn);
  s.hideOffered = Shown(gm.hideBtn);
  const float dt = wm::Time::UnscaledDeltaTime();
  if (EnemyBase* boss = Boss(p)) {
    const wm::Vec3 at = boss->GetTransform().Position();
    if (dt > 0 && m_bossKnown) m_bossMotion = wm::Lerp(m_bossMotion, (at - m_bossLast) * (1 / dt), 0.2f);
    m_bossMotion.y = 0;
    m_bossLast = at;
    m_bossKnown = true;
    s.hunted = Hunting(*boss);
    s.dangerRadius = std::min(boss->viewRadius + 3, autoplay::kMaxDanger);
    // Long without progress, it takes its chances: only a boss at hand keeps it away.
    const bool impatient = wm::Time::UnscaledTime() - m_lastProgress > kPatience;
    if (impatient) s.dangerRadius = std::min(s.dangerRadius, 4.0f);
    s.bossWay = BossWay(*boss, FeetOf(p));
    // Hidden, the player lies on the bed, where no way leads: how near the boss stands counts.
    if (s.hidden) s.bossWay = std::min(s.bossWay, wm::Distance(at, FeetOf(p)));
    s.exposed = Exposed(FeetOf(p), *boss, p, s.dangerRadius);
    s.wayPassesBoss = WayPassesBoss(*boss, p, s.dangerRadius);
    const bool threatened = autoplay::Threatened(s);
    if (threatened && !s.hidden && (m_senseAge += dt) >= kSenseEvery) {
      m_senseAge = 0;
      m_bedFirst = NearestBed(p, boss) != nullptr;
    }
    // A bed when the boss comes near; long without progress, only when it hunts.
    s.bedFirst = (s.hunted || (threatened && !impatient)) && m_bedFirst;
  } else {
    m_bossKnown = false;
  }
  // In a bed only the hunt or a boss at the bedside counts (and the bedside only for
  // kLongestInBed): a boss about the house would keep the player under it for good.
  m_hiddenFor = s.hidden ? m_hiddenFor + dt : 0;
  const bool threat = s.hidden ? s.hunted || (s.bossWay < kAtTheBed && m_hiddenFor < kLongestInBed) : autoplay::Threatened(s);
  m_calm = threat ? 0 : m_calm + dt;
  s.calmSeconds = m_calm;
  return s;
}

std::unique_ptr<SolutionWalker> AutoPlayer::HouseWalker(PlayerController& p) {
  std::vector<solution::Step> steps = solution::HousePlan();
  m_stepsTotal = steps.size();
  size_t start = std::min(m_stepsDone, steps.size());
  // Something carried for the next step may have been dropped (a death, a bed): take it again.
  while (start > 0 && steps[start - 1].what == solution::Step::Do::Take &&
         p.itemCarring.Get() != m_world.Find(steps[start - 1].target))
    --start;
  steps.erase(steps.begin(), steps.begin() + static_cast<long>(start));
  auto w = std::make_unique<SolutionWalker>(m_world, m_hands, std::move(steps));
  m_walkBase = start;
  return w;
}

void AutoPlayer::House(PlayerController& p) {
  if (!m_inHouse) {
    m_inHouse = true;
    m_walker.reset();
    Progress("in the house");
  }
  GameManager& gm = *GameManager::_instance.Get();
  const autoplay::Senses sensed = Sense(p);
  JudgeCatch(p);
  Remember(p, sensed);
  const autoplay::Action a = autoplay::Decide(sensed);
  using A = autoplay::Action;
  if (a != m_last) {
    const wm::Vec3 f = FeetOf(p);
    std::string boss = "no boss near";
    if (const EnemyBase* b = Boss(p)) {
      const wm::Vec3 at = b->GetTransform().Position();
      boss = fmt::format("boss at {:.1f} {:.1f} ({}), its way {:.1f} m", at.x, at.z, ToString(b->currentState), sensed.bossWay);
    }
    wm::Log::Info("Automatic player: {} at {:.1f} s, at {:.1f} {:.1f}; {}{}{}{}", autoplay::ActionName(a), wm::Time::UnscaledTime(),
                  f.x, f.z, boss, sensed.hunted ? ", hunted" : "", sensed.exposed ? ", in its view" : "",
                  sensed.wayPassesBoss ? ", the way passes it" : "");
    const bool keptAway = m_last == A::Flee || m_last == A::Evade;
    const bool keepsAway = a == A::Flee || a == A::Evade;
    if (m_last == A::RunToBed || (keptAway && !keepsAway)) {
      m_away.reset();
      m_cover.reset();
      m_bed = nullptr;
    }
  }
  m_last = a;
  // Whatever is not playing interrupts the walk, which starts again from its step afterwards.
  if (a != A::Play) m_walker.reset();
  if (a != A::Revive && a != A::GiveUp) m_wasDead = false;
  switch (a) {
    case A::Revive:
    case A::GiveUp:
      m_hands.Stick({});
      m_away.reset();
      if (!m_wasDead) {
        m_wasDead = true;
        ++m_deaths;
        m_deadFor = 0;
      }
      m_deadFor += wm::Time::UnscaledDeltaTime();
      if (m_deadFor < 1) return;  // the death screen comes up
      m_pause = 1;                // and after it the view comes back from the fall
      if (a == A::Revive && (m_hands.Press(gm.useLifePointBtn.Get()) || m_hands.Press(gm.getLifePointBtn.Get())))
        return wm::Log::Info("Automatic player: took a life point ({} left)", gm.lifePoint);
      if (m_deadFor > 5) End("game over", fmt::format("caught by the boss, death {}, no life point left", m_deaths));
      return;
    case A::StayHidden: return m_hands.Stick({});
    case A::LeaveBed:
      m_hands.Press(gm.getoutBtn.Get());
      return;
    case A::Hide:
      m_away.reset();
      m_bed = nullptr;
      if (m_hands.Press(gm.hideBtn.Get())) wm::Log::Info("Automatic player: hid in a bed");
      return;
    case A::RunToBed: return RunToBed(p);
    case A::Flee: return KeepAway(p, true);
    case A::Evade: return KeepAway(p, false);
    case A::Play: return Play(p);
  }
}

void AutoPlayer::Play(PlayerController& p) {
  if (m_pause > 0) {
    m_pause -= wm::Time::UnscaledDeltaTime();
    return m_hands.Stick({});
  }
  if (!m_walker) m_walker = HouseWalker(p);
  m_walker->Update();
  // Kept while the walk is interrupted: the way it means to go, whether it runs past the boss.
  if (m_walker->Walking() && !m_walker->Route().corners.empty()) m_plannedWay = m_walker->Route();
  const size_t done = m_walkBase + m_walker->current;
  if (done > m_stepsDone) {
    m_stepsDone = done;
    m_walkFailures = 0;
    Progress("step " + std::to_string(m_stepsDone) + ": " + m_walker->log.back());
  }
  if (m_walker->finished) return End("finished", "every step of the house done");
  if (m_walker->failure.empty()) return;
  m_lastFailure = m_walker->failure;
  wm::Log::Warn("Automatic player: the walk stopped ({}), trying again", m_lastFailure);
  m_walker.reset();
  m_pause = 0.5f;
  if (++m_walkFailures >= kWalkRetries) End("stuck", fmt::format("{} walks failed at one step; the last: {}", kWalkRetries, m_lastFailure));
}

void AutoPlayer::KeepAway(PlayerController& p, bool hunted) {
  EnemyBase* boss = Boss(p);
  if (!boss) return m_hands.Stick({});
  const float radius = std::min(boss->viewRadius + 3, autoplay::kMaxDanger);
  m_coverAge += wm::Time::UnscaledDeltaTime();
  if (!m_cover || m_coverAge >= kCoverEvery || (m_away && m_away->Over())) {
    m_coverAge = 0;
    // Chased by a boss faster than the player, keeping away is checked against the flights
    // foreseen: what ends such a chase is its sight lost, not distance.
    const bool outrun = hunted && boss->runSpeed > p.movermentSpeed;
    std::optional<Cover> best = FindCover(p, *boss, hunted, radius);
    if (outrun) best = Escape(p, *boss, best);
    const bool here = best && wm::Distance(best->feet, FeetOf(p)) < kHere;
    if (std::getenv("WM_AUTOPLAY_DEBUG")) {
      const wm::Vec3 f = FeetOf(p), b = boss->GetTransform().Position();
      wm::Log::Info("Automatic player: at {:.1f} {:.1f}, boss {:.1f} {:.1f}: cover {}", f.x, f.z, b.x, b.z,
                    best ? fmt::format("{:.1f} {:.1f} (score {:.1f}{})", best->feet.x, best->feet.z, best->score, here ? ", here" : "") : "none");
    }
    if (!best || here) {
      m_cover = best;
      m_away.reset();
    } else if (!m_cover || !m_away || m_away->Over() || wm::Distance(best->feet, m_cover->feet) > 1.5f) {
      m_cover = best;
      m_away = std::make_unique<SolutionWalker>(
          m_world, m_hands,
          std::vector<solution::Step>{{solution::Step::Do::Reach, "", nullptr, "keep away from the boss", best->feet}});
    }
  }
  if (m_away && !m_away->Over()) return m_away->Update();
  m_hands.Stick({});
}

void AutoPlayer::RunToBed(PlayerController& p) {
  if (!m_bed.Get() || !m_away) {
    wm::GameObject* bed = NearestBed(p, Boss(p));
    if (!bed) return KeepAway(p, true);
    wm::Log::Info("Automatic player: running for {}", bed->Name());
    GameManager* gm = GameManager::_instance.Get();
    m_bed = bed;
    m_cover.reset();
    m_away = std::make_unique<SolutionWalker>(
        m_world, m_hands,
        std::vector<solution::Step>{{solution::Step::Do::Hide, bed->Path(), [gm](wm::World&) { return gm && Shown(gm->getoutBtn); },
                                     "hide in " + bed->Name()}});
  }
  m_away->Update();
  if (m_away->Over()) {
    m_away.reset();
    m_bed = nullptr;
  }
}
