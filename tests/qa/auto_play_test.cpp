// The automatic player: its decision table, its judgements, and one whole run from the start-up
// scene on a fixed seed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "core/game_app.hpp"
#include "platform/app/application.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/core/log.hpp"
#include "platform/io/resources.hpp"
#include "qa/auto_play.hpp"
#include "qa/auto_play_decision.hpp"
#include "qa/solution_plan.hpp"
#include "support/test_world.hpp"

namespace {

using autoplay::Action;
using autoplay::Senses;

// Each row sets just the senses its rule needs and leaves the rest at their defaults. Rows that
// set several at once pin down the priority: the first is dead, hunted and has the boss at 1, yet
// Revive wins.
TEST(AutoPlayDecision, FirstRuleThatHoldsWins) {
  // With a danger radius of 9, near is 8 and far is 10, one step to either side of the limit.
  const float danger = 9, near = danger - 1, far = danger + 1;
  struct Case {
    Senses s;
    Action expected;
    const char* why;
  };
  // Rows without calmSeconds rely on its default counting as a long calm. That is why the hidden
  // row with the boss near leaves the bed, while the same row with calmSeconds at 0 stays. The
  // kCalmToLeave and kSettle rows sit just beside their limits, so they follow when those
  // constants are tuned.
  const Case cases[] = {
      {{.dead = true, .lifeOffered = true, .hunted = true, .bossWay = 1}, Action::Revive, "dead with a life point"},
      {{.dead = true, .hidden = true}, Action::GiveUp, "dead, nothing offered"},
      {{.hidden = true, .hunted = true}, Action::StayHidden, "hunted in a bed"},
      {{.hidden = true, .bossWay = near, .dangerRadius = danger, .calmSeconds = 0}, Action::StayHidden,
       "in a bed, the boss at the bedside (the caller keeps calm at 0)"},
      {{.hidden = true, .bossWay = near, .dangerRadius = danger}, Action::LeaveBed,
       "in a bed long calm, though the boss is about the house"},
      {{.hidden = true, .calmSeconds = autoplay::kCalmToLeave - 1}, Action::StayHidden, "the threat just ended"},
      {{.hidden = true, .exposed = true, .bossWay = far, .dangerRadius = danger}, Action::LeaveBed,
       "calm, the boss's way long (being in its view does not count in a bed)"},
      {{.hunted = true, .hideOffered = true, .bedFirst = true}, Action::Hide, "a bed at hand beats running for one"},
      {{.hunted = true, .bedFirst = true}, Action::RunToBed, "a bed reached before the boss"},
      {{.hunted = true, .bossWay = far}, Action::Flee, "hunted, no bed: out of its sight"},
      {{.hideOffered = true, .bossWay = near, .dangerRadius = danger}, Action::Evade, "a bed at hand is not pressed unhunted"},
      {{.bedFirst = true, .bossWay = near, .dangerRadius = danger}, Action::RunToBed, "threatened, a bed reached first"},
      {{.bedFirst = true, .bossWay = far, .dangerRadius = danger, .calmSeconds = autoplay::kSettle + 0.5f}, Action::Play,
       "no threat, no bed"},
      {{.exposed = true, .bossWay = far, .dangerRadius = danger}, Action::Evade, "in its view if it turned"},
      {{.wayPassesBoss = true, .bossWay = far, .dangerRadius = danger}, Action::Evade, "the way ahead runs past it"},
      {{.bossWay = near, .dangerRadius = danger}, Action::Evade, "its way to the player is short"},
      {{.bossWay = far, .dangerRadius = danger, .calmSeconds = autoplay::kSettle - 0.5f}, Action::Evade, "a threat just over"},
      {{.bossWay = far, .dangerRadius = danger, .calmSeconds = autoplay::kSettle + 0.5f}, Action::Play, "far off and calm"},
      {{}, Action::Play, "nothing going on"},
  };
  // A failed row does not stop the loop, and its reason is printed, so one run shows which
  // decisions a changed rule has moved.
  for (const Case& c : cases) EXPECT_EQ(autoplay::Decide(c.s), c.expected) << c.why;
}

// A catch counts against the automatic player when, over the second before it, it stood
// still while cover out of the boss's sight lay in reach at the window's start.
TEST(AutoPlayCatch, StandingStillByCoverIsCountedOnlyOverTheWholeWindow) {
  using autoplay::Moment;
  const double at = 10;
  const double start = at - autoplay::kStillWindow;
  const float step = autoplay::kStill * 0.4f;
  struct Case {
    std::vector<Moment> moments;
    bool expected;
    const char* why;
  };
  const Case cases[] = {
      {{{start - 0.5, 0, 0, false}, {start, 0, 0, true}, {at - 0.5, step, 0, false}, {at, step, step, false}}, true,
       "still, cover in reach at the window's start"},
      {{{start, 0, 0, false}, {at - 0.5, 0, 0, true}, {at, 0, 0, true}}, false, "cover came in reach only later"},
      {{{start, 0, 0, true}, {at - 0.5, 0, autoplay::kStill, false}, {at, 0, 0, false}}, false, "it moved within the window"},
      {{{start + 0.1, 0, 0, true}, {at, 0, 0, true}}, false, "no moment as old as the window"},
      {{{start - 0.25, 0, 0, true}, {start, 0, 0, false}, {at, 0, 0, false}}, false, "the last moment before the window decides"},
      {{{start, 0, 0, true}, {at, 0, 0, true}, {at + 1, 5, 5, true}}, true, "moments after the catch do not count"},
      {{}, false, "nothing kept"},
  };
  for (const Case& c : cases) EXPECT_EQ(autoplay::StoodStillByCover(c.moments, at), c.expected) << c.why;
}

// A foreseen flight ends at the first instant that settles it: lying hidden, the boss within
// reach, or its sight lost beyond the distance it senses the player at, for long enough.
TEST(AutoPlayFlight, TheFirstInstantThatSettlesTheChaseEndsIt) {
  using autoplay::Flight;
  using autoplay::Instant;
  const float reach = 1.6f, senses = 3, hold = 0.5f;
  struct Case {
    std::vector<Instant> instants;
    Flight::End end;
    float time;
    const char* why;
  };
  const Case cases[] = {
      {{{0, 5, 5, true}, {0.5f, 4, 2.5f, false}, {1, 3, 3.5f, false}, {1.5f, 3, 3.5f, false}}, Flight::End::Breaks, 1,
       "out of sight only counts beyond its senses, dated from when it was lost"},
      {{{0, 5, 5, true}, {0.5f, 4, 4, false}, {1, 4, 4, true}, {1.5f, 4, 4, true}}, Flight::End::Open, 1.5f,
       "sight lost for a glimpse is no escape"},
      {{{0, 5, 5, true}, {0.5f, 1, 1, false}, {1, 4, 4, false}}, Flight::End::Caught, 0.5f, "within reach first, though unseen"},
      {{{0, 5, 5, true}, {0.5f, 1.5f, 1.5f, true, true}}, Flight::End::Breaks, 0.5f, "hidden in a bed before the catch"},
      {{{0, 5, 5, true}, {0.5f, 6, 2, true}}, Flight::End::Open, 0.5f, "still seen when the instants run out"},
      {{{0, 3, 1.2f, true}}, Flight::End::Open, 0, "near as the crow flies, its way still long"},
      {{}, Flight::End::Open, 0, "nothing foreseen"},
  };
  for (const Case& c : cases) {
    const Flight f = autoplay::Foresee(c.instants, reach, senses, hold);
    EXPECT_EQ(f.end, c.end) << c.why;
    EXPECT_FLOAT_EQ(f.time, c.time) << c.why;
  }
  // A break beats an open flight, and the sooner the better; of catches, the later.
  const Flight soon{Flight::End::Breaks, 1}, late{Flight::End::Breaks, 3}, open{Flight::End::Open, 0.5f},
      caughtSoon{Flight::End::Caught, 1}, caughtLate{Flight::End::Caught, 2};
  EXPECT_TRUE(autoplay::Better(soon, late));
  EXPECT_TRUE(autoplay::Better(late, open));
  EXPECT_TRUE(autoplay::Better(open, caughtLate));
  EXPECT_TRUE(autoplay::Better(caughtLate, caughtSoon));
  EXPECT_FALSE(autoplay::Better(late, soon));
  EXPECT_FALSE(autoplay::Better(caughtSoon, caughtLate));
  // Surer looks at how it ends only.
  EXPECT_TRUE(autoplay::Surer(late, open));
  EXPECT_TRUE(autoplay::Surer(open, caughtLate));
  EXPECT_FALSE(autoplay::Surer(soon, late));
  EXPECT_FALSE(autoplay::Surer(caughtLate, caughtSoon));
}

// Parsing and naming must agree on the exact spelling, capital letter included: "Practice" is
// accepted and "practice" is not. A name that parses must also come back unchanged from ModeName.
TEST(AutoPlayModes, NamesRoundTripAndUnknownIsRefused) {
  for (const char* name : {"Practice", "Easy", "Normal", "Hard", "Extreme"}) {
    GameModeEnum m{};
    ASSERT_TRUE(autoplay::ParseMode(name, m)) << name;
    EXPECT_STREQ(autoplay::ModeName(m), name);
  }
  GameModeEnum m{};
  EXPECT_FALSE(autoplay::ParseMode("practice", m));
  EXPECT_FALSE(autoplay::ParseMode("", m));
}

// Reads in binary so that saves are compared byte for byte. A file that cannot be opened gives an
// empty string, not an error, so callers have to check for that themselves.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of `lines` in [first, end) that contain `text`, in order.
std::vector<std::string> Matching(const std::vector<wm::LogLine>& lines, size_t first, std::string_view text,
                                  size_t end = SIZE_MAX) {
  std::vector<std::string> found;
  for (size_t i = first; i < lines.size() && i < end; ++i)
    if (lines[i].text.find(text) != std::string::npos) found.push_back(lines[i].text);
  return found;
}

// Seed 26 in Practice, from a fresh data folder, at 1/15 s a frame, recorded: a whole run as a
// person plays it, the boss in play (it catches the player once). A finished run shows the
// menu, the mode, the skipped intro, the walk to the front door, every step of the house in
// order, each catch judged and each death answered with a life point, the ending and the
// time kept, with no error in the log. Its recording, replayed from a fresh data folder, plays
// the same run: the same frames to the end, the same ending and score, the same save (or none).
TEST(AutoPlayRun, PracticeSeedFinishesTheHouseAndItsRecordingReplaysTheRun) {
  wm::test::TempFolder data, replayed;
  const std::string recording = data.File("run.rec");
  wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
  auto options = [&](const std::string& dataDir) {
    wm::AppOptions o = HeadlessGameOptions(dataDir, std::string(WM_SOURCE_DIR) + "/assets", 26, 1.0f / 15);
    o.frames = 15 * 1500;  // a cap: the run quits once it is over
    return o;
  };
  wm::LogCapture log;
  autoplay::Report report;
  int runs = 0;
  int status;
  {
    wm::AppOptions o = options(data.Path() + "/live");
    o.recordFile = recording;
    wm::Application app(o);
    status = app.Run([&](wm::World& world, wm::ScriptedInput&) {
      PrepareGameWorld(world);
      autoplay::Start(world, GameModeEnum::Practice, [&](const autoplay::Report& r) {
        report = r;
        ++runs;
      });
    });
    wm::Resources::ClearCache();
  }
  ASSERT_EQ(status, 0);
  const auto& lines = log.Lines();
  for (const auto& line : lines) EXPECT_NE(line.level, wm::LogLevel::Error) << line.text;
  ASSERT_EQ(runs, 1);
  EXPECT_EQ(report.outcome, "finished") << report.Line(26, GameModeEnum::Practice);
  EXPECT_EQ(report.why, "the ending played");
  const size_t steps = solution::HousePlan().size();
  EXPECT_EQ(report.stepsTotal, steps);
  EXPECT_EQ(report.stepsDone, steps);
  EXPECT_GT(report.playSeconds, 0);
  for (const char* seen : {"Automatic player: pressed New game", "Automatic player: chose Practice and Play",
                           "Automatic player: skipped the intro", "Automatic player: walking to the front door",
                           "Automatic player: in the house", "New run in mode 0", "Cutscene: the ending video"})
    EXPECT_TRUE(log.Contains(seen)) << seen;
  // The steps' lines in the plan's order (steps done in one frame share a line), up to the last
  // step, whose end is the ending itself.
  size_t last = 0;
  for (const std::string& line : Matching(lines, 0, "Automatic player: step ")) {
    const size_t n = std::stoul(line.substr(line.find("step ") + 5));
    EXPECT_GT(n, last) << line;
    last = n;
  }
  EXPECT_GE(last, steps - 1);
  // The deaths it reports are the game's, each judged as it came and each answered.
  EXPECT_GE(report.deaths, 1) << "the seed no longer shows a death";
  EXPECT_EQ(log.Count("The player is dead"), report.deaths);
  EXPECT_EQ(log.Count("Automatic player: caught at"), report.deaths);
  EXPECT_EQ(log.Count("Automatic player: took a life point"), report.deaths);
  EXPECT_EQ(report.stillDeaths, 0);
  const std::vector<std::string> ended = Matching(lines, 0, "Run ended after");
  ASSERT_EQ(ended.size(), 1u);
  const std::vector<std::string> scores = Matching(lines, 0, "Report score");
  const std::vector<std::string> ending = Matching(lines, 0, "Cutscene: the ending video");

  const size_t replayFrom = lines.size();
  {
    wm::AppOptions o = options(replayed.Path());
    o.replayFile = recording;
    wm::Application app(o);
    ASSERT_EQ(app.Run([](wm::World& world, wm::ScriptedInput&) { PrepareGameWorld(world); }), 0);
    wm::Resources::ClearCache();
  }
  EXPECT_EQ(Matching(lines, replayFrom, "Run ended after"), ended);
  EXPECT_EQ(Matching(lines, replayFrom, "Cutscene: the ending video"), ending);
  EXPECT_EQ(Matching(lines, replayFrom, "Report score"), scores);
  const std::string save = "/Wraithmoor/Data/SavedGame/Gamedata.json";
  EXPECT_EQ(Read(replayed.Path() + save), Read(data.Path() + "/live" + save));
}

}  // namespace
