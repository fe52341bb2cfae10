// The best-times popup over a leaderboard of 100,000 entries, and score reports.
//   high_scores [--entries N] [--frames N]
// Prints: opening (wall time until the rows show, and the part spent on the main
// thread), the same for a second opening (the players cached), the main-thread
// cost of a frame while the list scrolls, and of one ReportScore call.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/connectivity_verifier.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/ui/system_dialog.hpp"
#include "platform/ui/list_view.hpp"
#include "platform/ui/widgets.hpp"
#include "services/game_services_manager.hpp"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Bench {
  wm::World world;
  wm::LocalGameServices* provider = nullptr;
  double mainThreadMs = 0;  // time spent inside frames

  double longestFrameMs = 0;
  void Frame() {
    auto t = Clock::now();
    world.Frame(1.0f / 60);
    double ms = Ms(Clock::now() - t);
    mainThreadMs += ms;
    longestFrameMs = std::max(longestFrameMs, ms);
  }
  wm::GameObject* Find(const char* path) {
    for (wm::Scene* s : world.LoadedScenes())
      if (wm::GameObject* o = s->Find(path)) return o;
    return nullptr;
  }
  wm::ListView& List() { return *Find("MainMenu/UIHightScore/Panel/List")->GetComponent<wm::ListView>(); }

  // Opens the popup and steps frames until its rows show; returns the wall time.
  double Open() {
    mainThreadMs = 0;
    auto t0 = Clock::now();
    Find("MainMenu/Left/HighScoreButton")->GetComponent<wm::Button>()->Click();
    while (List().ShownCount() == 0 || List().RowCount() < 1000) Frame();
    return Ms(Clock::now() - t0);
  }
  void Close() { Find("MainMenu/UIHightScore/Panel/CloseButton")->GetComponent<wm::Button>()->Click(); }
};

}  // namespace

int main(int argc, char** argv) {
  int entries = 100000, frames = 2000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--entries")) entries = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
  }
  wm::Log::SetConsoleLevel(wm::LogLevel::Warning);
  std::string folder = (std::filesystem::temp_directory_path() / ("wm-bench-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(folder);
  {
    Bench b;
    b.world.MakeCurrent();
    auto provider = std::make_unique<wm::LocalGameServices>(wm::LocalGameServicesDef{.databasePath = folder + "/lb.sqlite"});
    b.provider = provider.get();
    wm::GameServices::Install(std::move(provider));
    GameServicesManager::Instance().Init();
    std::vector<wm::LocalGameServices::SeedRow> rows;
    rows.reserve(size_t(entries));
    for (int i = 0; i < entries; ++i)
      rows.push_back({"player-" + std::to_string(i), "Player " + std::to_string(i), 600 + (int64_t(i) * 7919) % entries});
    b.provider->SeedScores("ldb_easy", std::move(rows));
    b.provider->Flush();
    std::string scene = R"({"name": "OUTDOOR", "objects": [{"prefab": "Prefabs/UI/MainMenu", "name": "MainMenu"},
        {"name": "Net", "components": [{"type": "ConnectivityVerifier", "target": "file://)" + folder +
                        R"(/lb.sqlite", "interval": 60}, {"type": "InternetManager"}]}]})";
    b.world.GetSystem<wm::SceneManager>().LoadSceneFromJson("OUTDOOR", scene, "bench.json");
    b.world.FindObjectOfType<wm::ConnectivityVerifier>()->CheckAndWait();
    {  // the provider alone, a second one on the same file: the query and its answer
      wm::LocalGameServices alone({.databasePath = folder + "/lb.sqlite"});
      alone.Initialize(nullptr);
      alone.Flush();
      alone.Poll();
      auto t = Clock::now();
      size_t n = 0;
      alone.LoadScores("ldb_easy", [&](const wm::ServiceError&, std::vector<wm::ScoreEntry> s) { n = s.size(); });
      alone.Flush();
      alone.Poll();
      std::printf("provider LoadScores alone (SQLite, worker thread): %.1f ms for %zu entries\n", Ms(Clock::now() - t), n);
    }
    for (int i = 0; i < 5; ++i) b.Frame();
    b.longestFrameMs = 0;
    double first = b.Open();
    double firstLongest = b.longestFrameMs;
    for (int i = 0; i < 400; ++i) b.Frame();  // pictures arrive over these frames
    // Again with every player cached: away to Normal and back to Easy.
    b.List().SetScroll(5000);
    b.Find("MainMenu/UIHightScore/Panel/NormalTab")->GetComponent<wm::Toggle>()->Click();
    for (int i = 0; i < 5; ++i) b.Frame();
    wm::SystemDialog::Clear();  // Normal is empty: its alert
    b.List().SetScroll(5000);
    b.longestFrameMs = 0;
    auto t1 = Clock::now();
    b.Find("MainMenu/UIHightScore/Panel/EasyTab")->GetComponent<wm::Toggle>()->Click();
    while (b.List().Scroll() != 0 || b.List().ShownCount() == 0) b.Frame();
    double second = Ms(Clock::now() - t1);
    double secondLongest = b.longestFrameMs;

    // Scrolling: three rows a frame, down and back up.
    std::vector<double> per;
    per.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
      auto t = Clock::now();
      b.List().ScrollBy(i < frames / 2 ? 58 * 3 : -58 * 3);
      b.world.Frame(1.0f / 60);
      per.push_back(Ms(Clock::now() - t));
    }
    std::sort(per.begin(), per.end());
    double mean = 0;
    for (double d : per) mean += d;
    mean /= double(per.size());

    // Reporting: the main thread only queues the report.
    const int reports = 10000;
    auto t = Clock::now();
    for (int i = 0; i < reports; ++i) GameServicesManager::Instance().ReportScore(1 + i % 4, 1000 + i);
    double reportUs = Ms(Clock::now() - t) * 1000.0 / reports;
    b.provider->Flush();

    std::printf("entries %d (rows %d, shown %d, pooled %d)\n", entries, b.List().RowCount(), b.List().ShownCount(),
                b.List().PooledCount());
    std::printf("open, first (players new): %.1f ms until the rows show; longest frame meanwhile %.1f ms\n", first, firstLongest);
    std::printf("open, again (players cached): %.1f ms until the rows show; longest frame meanwhile %.1f ms\n", second, secondLongest);
    std::printf("scrolling frame: mean %.3f ms, median %.3f ms, p99 %.3f ms, max %.3f ms (%d frames)\n", mean,
                per[per.size() / 2], per[per.size() * 99 / 100], per.back(), frames);
    std::printf("ReportScore on the main thread: %.2f us a call (%d calls)\n", reportUs, reports);
    wm::GameServices::Install(nullptr);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
