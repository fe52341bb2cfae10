/*
 * Measures what hunting bosses cost: it loads a house scene with N of them and a player, steps the
 * world frame by frame and times each step. RunBosses does one run. It installs process-wide
 * preferences and a quieter log level, builds a fresh world, samples boss states and the player's
 * position after each frame, then resets those globals, so runs must follow one another and never
 * overlap. RunBossMatrix repeats this for each boss count and writes one table of medians. Two
 * small components replace a human player: one steers the body, the other revives it.
 */
#include "boss_sim.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <iostream>
#include <nlohmann/json.hpp>

#include "core/game_app.hpp"
#include "core/game_manager.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "enemy/enemy_base.hpp"
#include "frame_loop.hpp"
#include "game_house_scene.hpp"
#include "house_layout.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/io/preferences.hpp"
#include "platform/nav/components/navigation_system.hpp"
#include "platform/physics/components/character_controller.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/health_manager.hpp"
#include "player/player_controller.hpp"
#include "workload.hpp"

namespace wm::house {

// Walks the player's controller round the house sim's circle (its velocity rule, one move a
// frame); the player's own component still adds its fall step.
class BenchCircleWalk : public Component {
  WM_COMPONENT(BenchCircleWalk, Component)
 protected:
  // The velocity carried over is the one achieved, measured from the displacement of this Move, so
  // a wall that stops the player shows up in the next frame's wish.
  void OnFrame() override {
    auto* cc = GetGameObject().GetComponent<CharacterController>();
    if (!cc) return;
    const PlayerTrack track = PlayerTrackAt(m_frame++);
    const Vec3 before = GetTransform().Position();
    const Vec3 wish = PlayerWishVelocity(m_velocity, before, track);
    cc->Move(wish * kDt);
    m_velocity = (GetTransform().Position() - before) * (1.0f / kDt);
  }

 private:
  // Counts moves rather than time, so the track is followed by frame number however long the
  // frames took.
  int m_frame = 0;
  Vec3 m_velocity;
};
WM_REGISTER_COMPONENT(BenchCircleWalk) {}

// Without the game's UI nobody presses "continue": a caught player uses a life point after
// the death turn has had time to play, so the bosses go back to their spawn points and hunt
// again instead of howling for the rest of the run.
class BenchContinue : public Component {
  WM_COMPONENT(BenchContinue, Component)
 public:
  static constexpr float kDelay = 3.0f;
  int deaths = 0;

 protected:
  // The handler captures this, so the subscription is held in m_subs and dropped in OnDestroyed;
  // otherwise a later death would call into a destroyed component.
  void OnCreated() override {
    m_subs.Add(HealthManager::OnPlayerDead, [this] {
      ++deaths;
      Invoke("continue", kDelay, [] { GameManager::OnUseLifePoint.Raise(); });
    });
  }
  void OnDestroyed() override { m_subs.Reset(); }

 private:
  Subscriptions m_subs;
};
WM_REGISTER_COMPONENT(BenchContinue) {}

namespace {

// Returns the scene as text, so that the caller can finish building it before the load clock
// starts.
std::string HouseScene(int bosses) {
  using nlohmann::json;
  json objects = GameHouseObjects("Waypoints");
  json spawns = json::array();
  for (int r : {0, 3, 12, 15})
    spawns.push_back({{"name", "Spawn" + std::to_string(r)}, {"tag", "BossSpawn"}, {"position", SceneVec(RoomCentre(r))}});
  objects.push_back({{"name", "Spawns"}, {"children", spawns}});
  // Bosses start where the house sim's agents do (before snapping: the agent snaps them).
  for (int i = 0; i < bosses; ++i)
    objects.push_back(
        {{"prefab", "Prefabs/Boss"}, {"name", "Boss" + std::to_string(i)}, {"position", SceneVec(DrawAgentStart(i).wish)}});
  return GameHouseScene("BossHouse", objects);
}

}  // namespace

BossRunResult RunBosses(const BossRunConfig& config) {
  BossRunResult result;
  AudioEngineSystem::SetDefaultBackend(BackendKind::Simulated);
  // Declared outside the world's block and uninstalled after it, so components can still reach
  // their preferences while the world is being destroyed.
  PreferenceStore prefs("");
  Preferences::Install(&prefs);
  Prefs::SetInt(PlayerPrefsKey::Current_Game_Mode, 2);
  // Every change of mind is an info line; the messages are still made, only not printed.
  Log::SetConsoleLevel(LogLevel::Warning);
  {
    World world(1);
    world.MakeCurrent();
    PrepareGameWorld(world);  // the project's layer rules, as the game's start-up hands them over
    world.GetTime().fixedDeltaTime = kDt;  // one physics step a frame

    const std::string text = HouseScene(config.bosses);
    const int64_t loadStart = NowNs();
    world.GetSystem<SceneManager>().LoadSceneFromJson("BossHouse", text, "boss_sim");
    result.sceneLoadMs = (NowNs() - loadStart) * 1e-6;
    // Without a mesh both bake figures keep their zero defaults.
    if (NavMesh* mesh = world.GetSystem<NavigationSystem>().Mesh()) {
      result.bakeMs = mesh->Stats().seconds * 1e3;
      result.polygons = mesh->Stats().polygons;
    }

    // These pointers are collected once and read after each frame, so the bosses have to live as
    // long as the run.
    std::vector<EnemyBase*> bosses = world.FindObjectsOfType<EnemyBase>();
    PlayerController* player = world.FindObjectOfType<PlayerController>();
    if (static_cast<int>(bosses.size()) != config.bosses || !player)
      throw std::runtime_error("boss house: bosses or player missing after loading");
    GameObject& body = player->GetGameObject();
    BenchContinue& revive = body.AddComponent<BenchContinue>();
    if (config.playerWalks) body.AddComponent<BenchCircleWalk>();

    // Starting from Idle means a boss in another state after the first frame already counts as one
    // switch.
    std::vector<TypeBehavior> last(bosses.size(), TypeBehavior::Idle);
    Vec3 was = body.GetTransform().Position();
    result.frameUs.reserve(config.frames);
    int64_t total = 0;
    // Nanoseconds need 64 bits: 120 s is 1.2e11. The 1e9 s that RunBossMatrix passes after a cut
    // becomes 1e18, still below the int64 limit of about 9.2e18.
    const int64_t limit = static_cast<int64_t>(config.maxRunSeconds * 1e9);
    // The limit is tested before a frame starts, so the frame that crosses it is still finished
    // and counted, and the total can overrun by that one frame.
    for (int frame = 0; frame < config.frames && total <= limit; ++frame) {
      const int64_t t0 = NowNs();
      world.Frame(kDt);
      // The clock is read before the sampling below, which keeps this bookkeeping out of the
      // timings.
      const int64_t spent = NowNs() - t0;
      total += spent;
      result.frameUs.push_back(static_cast<float>(spent * 1e-3));
      const Vec3 at = body.GetTransform().Position();
      // Height is left out, so falling or stepping adds nothing to the distance walked.
      result.playerWalked += std::hypot(at.x - was.x, at.z - was.z);
      was = at;
      for (size_t i = 0; i < bosses.size(); ++i) {
        const TypeBehavior now = bosses[i]->currentState;
        // The enum value is the array index, so it must lie in 0 to 6. Over a run these counts add
        // up to frames times bosses: 5400 frames with 10 bosses give 54000.
        ++result.framesIn[static_cast<int>(now)];
        if (now != last[i]) ++result.switchesTo[static_cast<int>(now)];
        last[i] = now;
      }
    }
    result.frames = static_cast<int>(result.frameUs.size());
    result.cut = result.frames < config.frames;
    result.wallSeconds = total * 1e-9;
    // Read while the world is still alive, because revive refers to a component inside it.
    result.playerDeaths = revive.deaths;
    const Vec3 p = body.GetTransform().Position();
    result.playerR = std::hypot(p.x - kCircleCentre.x, p.z - kCircleCentre.z);
  }
  Preferences::Install(nullptr);
  Log::SetConsoleLevel(LogLevel::Info);
  return result;
}

void RunBossMatrix(const std::vector<int>& counts, const BossRunConfig& base, int reps, std::ostream& out) {
  // Indexed by the numeric value of TypeBehavior, like framesIn and switchesTo, so the order here
  // has to follow the enum.
  static const char* const kNames[kBossBehaviours] = {"Attack",      "Pantrol", "Idle",      "ChasePlayer",
                                                      "ChaseSound", "Howl",    "LookAround"};
  // The table is gathered here and written in one piece at the end, while progress goes to stderr
  // as the runs finish.
  std::ostringstream table;
  table << "| bosses | player | frames | µs/frame | µs/boss/frame | p50 µs | p99 µs | max µs | load ms | bake ms | "
           "deaths | player walked m | player_r | boss-frames by behaviour | switches into behaviour |\n"
           "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---|\n";
  for (int n : counts) {
    // A fresh copy for each count, so a frame total shortened by a cut does not carry over to the
    // next count.
    BossRunConfig config = base;
    config.bosses = n;
    std::vector<BossRunResult> runs;
    // At least one repetition is required, since the row below takes its unrepeated columns from
    // the first run.
    for (int rep = 0; rep < reps; ++rep) {
      runs.push_back(RunBosses(config));
      const BossRunResult& r = runs.back();
      std::cerr << "bosses N=" << n << " rep " << rep + 1 << "/" << reps << ": " << r.frames << " frames"
                << (r.cut ? " (cut)" : "") << ", " << r.wallSeconds << " s, " << r.wallSeconds * 1e6 / r.frames / n
                << " us/boss/frame, deaths " << r.playerDeaths << "\n";
      if (r.cut) {
        // A run cut at 3200 of 5400 frames makes the remaining repetitions do 3200 with
        // practically no time limit, so their medians and behaviour counts cover equal work.
        config.frames = r.frames;  // later repetitions run the same frames
        config.maxRunSeconds = 1e9;
      }
    }
    std::vector<double> usFrame, p50, p99, mx, load, bake;
    for (const BossRunResult& r : runs) {
      usFrame.push_back(r.wallSeconds * 1e6 / r.frames);
      std::vector<float> sorted = r.frameUs;
      std::sort(sorted.begin(), sorted.end());
      // Percentiles are taken inside each run and the table shows their median over the runs. With
      // 5400 frames, p50 is sorted element 2700 and p99 is element 5346.
      p50.push_back(sorted[sorted.size() / 2]);
      p99.push_back(sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)]);
      mx.push_back(sorted.back());
      load.push_back(r.sceneLoadMs);
      bake.push_back(r.bakeMs);
    }
    const BossRunResult& first = runs.front();
    // Compares behaviour counts, not timings: a mismatch means the simulation itself took another
    // course, and the row is marked for it.
    bool agree = true;
    for (const BossRunResult& r : runs)
      agree = agree && r.framesIn == first.framesIn && r.switchesTo == first.switchesTo;
    // Behaviours with a zero count are left out, so 10 in Idle and 5 in ChasePlayer reads "Idle
    // 10, ChasePlayer 5".
    auto counts7 = [&](const std::array<int64_t, kBossBehaviours>& c) {
      std::string s;
      for (int b = 0; b < kBossBehaviours; ++b)
        if (c[b]) s += (s.empty() ? "" : ", ") + std::string(kNames[b]) + " " + std::to_string(c[b]);
      return s.empty() ? std::string("none") : s;
    };
    const double us = Median(usFrame);
    // Precision sticks to the stream, so it is raised to two digits for the per-boss column and
    // lowered again after it.
    table << std::fixed << std::setprecision(1) << "| " << n << " | " << (base.playerWalks ? "circle" : "still")
          << " | " << first.frames << (first.cut ? " (cut)" : "") << " | " << us << " | " << std::setprecision(2)
          << us / n << std::setprecision(1) << " | " << Median(p50) << " | " << Median(p99) << " | " << Median(mx)
          << " | " << Median(load) << " | " << Median(bake) << " | " << first.playerDeaths << " | " << std::setprecision(2)
          << first.playerWalked << " | " << first.playerR << " | "
          << counts7(first.framesIn) << " | " << counts7(first.switchesTo) << (agree ? "" : " (reps differ)")
          << " |\n";
  }
  out << table.str();
}

}  // namespace wm::house
