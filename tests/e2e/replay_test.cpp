// A recorded run of the real game replayed in a second process: a new run in the house
// that quits to the menu saving leaves the same save file, byte for byte; a recording
// that does not fit the run stops its replay with an error naming the frame.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "core/game_app.hpp"
#include "platform/anim/figure_animator.hpp"
#include "platform/app/application.hpp"
#include "quests/quest_manager.hpp"
#include "platform/scene/scene_manager.hpp"
#include "support/child_process.hpp"
#include "support/test_world.hpp"

namespace {

using wm::test::InChildProcess;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A data folder as a new player's in Hard, as the save-and-quit script expects.
void NewPlayer(const std::string& dataDir) {
  std::filesystem::create_directories(dataDir);
  std::ofstream(dataDir + "/prefs.json") << R"({"GameMode": 3, "LifePoint": 1, "IsInitForFirstGame": 1})";
}

// The game from start-up, on to the house once the menu scene is up (as --scene GamePlay
// does), recording or replaying; with `poses`, the figures are posed as a window would.
int Play(const std::string& dataDir, const std::string& script, const std::string& record, const std::string& replay,
         bool poses = false) {
  return InChildProcess([&] {
    wm::FigureAnimator::SetSampling(poses);
    wm::AppOptions o = HeadlessGameOptions(dataDir, std::string(WM_SOURCE_DIR) + "/assets", 5, 1.0f / 90);
    o.scriptFile = script;
    o.recordFile = record;
    o.replayFile = replay;
    wm::Application app(o);
    return app.Run([](wm::World& world, wm::ScriptedInput& script) {
      PrepareGameWorld(world);
      // "use <path>": the player's use of an object as far as its quest goes, which
      // stamps the quest with the wall clock's date and time.
      script.AddCommand("use", [&world](const std::vector<std::string>& a) {
        wm::GameObject* used = a.size() == 1 ? world.Find(a[0]) : nullptr;
        if (used) QuestManager::ActivateOnUse(*used);
        return used != nullptr;
      });
      auto done = std::make_shared<bool>(false);
      world.OnSceneLoaded.Subscribe([&world, done](wm::Scene& s) {
        if (s.Name() != "OUTDOOR" || *done) return;
        *done = true;
        world.GetSystem<wm::SceneManager>().LoadSceneAsync("GamePlay");
      }).Release();
    });
  });
}

const char* kSave = "/Wraithmoor/Data/SavedGame/Gamedata.json";

TEST(Replay, ARecordedRunReplaysToTheSameSaveAndAnUnfittingOneSaysWhere) {
  wm::test::TempFolder folder;
  const std::string recording = folder.File("run.rec");
  const std::string script = folder.File("script.txt");
  std::ofstream(script) << Read(std::string(WM_SOURCE_DIR) + "/tests/e2e/save_and_quit.txt") << "19.6 use House/Study/Buck\n";
  NewPlayer(folder.File("played"));
  ASSERT_EQ(Play(folder.File("played"), script, recording, ""), 0);
  const std::string saved = Read(folder.File("played") + kSave);
  ASSERT_FALSE(saved.empty());
  EXPECT_NE(Read(recording).find("\nclock "), std::string::npos) << "the quest's time stamp is a recorded reading";
  EXPECT_NE(saved.find("\"TimeActive\": \"2"), std::string::npos) << "the quest's time stamp is in the save";

  NewPlayer(folder.File("replayed"));
  ASSERT_EQ(Play(folder.File("replayed"), "", "", recording), 0);
  EXPECT_TRUE(Read(folder.File("replayed") + kSave) == saved) << "the replay's save file differs from the run's";

  // Recordings edited so they no longer fit the run.
  std::vector<std::string> lines;
  {
    std::istringstream in(Read(recording));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  auto edited = [&](const std::function<void(std::vector<std::string>&)>& edit) {
    std::vector<std::string> copy = lines;
    edit(copy);
    std::string text;
    for (const auto& l : copy) text += l + "\n";
    return text;
  };
  auto at = [](std::vector<std::string>& l, const std::string& start) {
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i].rfind(start, 0) == 0) return l.begin() + long(i);
    ADD_FAILURE() << "no line '" << start << "'";
    return l.end();
  };
  const struct {
    const char* name;
    std::function<void(std::vector<std::string>&)> edit;
    const char* error;
  } cases[] = {
      {"cut short", [&](auto& l) { l.erase(at(l, "frame 600 "), l.end()); },
       "at frame 600: the recording runs out (the file ends without its end line)"},
      {"a reading never asked for", [&](auto& l) { l.insert(at(l, "frame 301 "), "clock 1700000000000000000"); },
       "at frame 300: the recording has wall-clock readings the game did not ask for"},
      {"a button that is not there", [&](auto& l) { l.insert(at(l, "frame 41 "), "draw click 0 GameUI/Nowhere"); },
       "at frame 40: line "},
      {"quits before its recording ends", [&](auto& l) { l.insert(at(l, "frame 90 "), "in quit"); },
       "at frame 89: the run was asked to quit here, the recording goes on to frame"},
  };
  for (const auto& c : cases) {
    const std::string data = folder.File(std::string("diverged-") + c.name);
    NewPlayer(data);
    const std::string file = data + "/run.rec";
    std::ofstream(file) << edited(c.edit);
    EXPECT_EQ(Play(data, "", "", file), 3) << c.name;
    const std::string log = Read(data + "/logs/wraithmoor.log");
    EXPECT_NE(log.find("the replay departs from its recording " + std::string(c.error)), std::string::npos) << c.name << "\n" << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    EXPECT_TRUE(Read(data + kSave).empty()) << c.name << ": a replay that departs saves nothing";
  }
}

// Gameplay never reads a pose: a run recorded with the figures posed (Mom roaming, Lily
// following, the meet-mom cast) replays headless without posing to the same save, byte for byte.
TEST(Replay, PosingTheFiguresOrNotLeavesTheSameSave) {
  wm::test::TempFolder folder;
  const std::string recording = folder.File("run.rec");
  NewPlayer(folder.File("posed"));
  ASSERT_EQ(Play(folder.File("posed"), std::string(WM_SOURCE_DIR) + "/tests/e2e/save_and_quit.txt", recording, "", true), 0);
  const std::string saved = Read(folder.File("posed") + kSave);
  ASSERT_FALSE(saved.empty());
  NewPlayer(folder.File("unposed"));
  ASSERT_EQ(Play(folder.File("unposed"), "", "", recording, false), 0);
  EXPECT_TRUE(Read(folder.File("unposed") + kSave) == saved) << "posing the figures changed the game";
}

}  // namespace
