#pragma once
// The real local services for game tests: a game-services provider and an
// analytics store in a temporary folder, an AnalyticsController that is ready,
// and readers of what they stored. Header-only: it needs the game's headers.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/analytics_store.hpp"
#include "platform/services/local_game_services.hpp"
#include "services/analytics_controller.hpp"
#include "services/game_services_manager.hpp"
#include "support/test_world.hpp"

namespace wm::test {

class LocalServices {
 public:
  // With `analytics`, an AnalyticsController object is created in the world and made ready.
  explicit LocalServices(World& world, bool analytics = true, const std::string& folder = {}) : m_world(world) {
    m_path = folder.empty() ? m_folder.Path() : folder;
    auto provider = std::make_unique<LocalGameServices>(LocalGameServicesDef{
        .databasePath = m_path + "/services/leaderboards.sqlite", .systemUserName = "tester"});
    m_provider = provider.get();
    GameServices::Install(std::move(provider));
    GameServicesManager::ResetForNewProvider();
    GameServicesManager::Instance().Init();
    PumpUntil([&] { return m_provider->IsInitialized(); });
    AnalyticsService::Install(std::make_unique<AnalyticsStore>(AnalyticsStoreDef{.folder = m_path + "/analytics"}));
    if (analytics) {
      auto& o = world.CreateObject("Analytics");
      m_controller = &o.AddComponent<AnalyticsController>();
      m_controller->InitializeAnalytics();
      for (int i = 0; i < 500 && !m_controller->analyticsInitialized; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      EXPECT_TRUE(m_controller->analyticsInitialized.load());
    }
  }
  ~LocalServices() {
    GameServices::Install(nullptr);
    GameServicesManager::ResetForNewProvider();
    AnalyticsService::Install(nullptr);
  }

  LocalGameServices& Provider() { return *m_provider; }
  const std::string& Folder() const { return m_path; }

  // Runs the provider's completions until `done` (bounded).
  template <typename F>
  void PumpUntil(F done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      m_provider->Flush();
      m_provider->Poll();
    }
  }
  void Pump() {
    m_provider->Flush();
    m_provider->Poll();
  }

  // Names of the events stored so far, in order.
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    AnalyticsStore* store = AnalyticsService::Get();
    store->Flush();
    for (const auto& f : AnalyticsStore::Files(store->Folder())) {
      std::ifstream in(f);
      for (std::string line; std::getline(in, line);) {
        if (line.find("\"kind\":\"event\"") == std::string::npos) continue;
        auto at = line.find("\"name\":\"") + 8;
        names.push_back(line.substr(at, line.find('"', at) - at));
      }
    }
    return names;
  }

  // The stored entries of a leaderboard, best first.
  std::vector<ScoreEntry> Scores(const std::string& board) {
    std::vector<ScoreEntry> out;
    bool answered = false;
    m_provider->LoadScores(board, [&](const ServiceError&, std::vector<ScoreEntry> s) {
      out = std::move(s);
      answered = true;
    });
    PumpUntil([&] { return answered; });
    return out;
  }

 private:
  World& m_world;
  TempFolder m_folder;
  std::string m_path;
  LocalGameServices* m_provider = nullptr;
  AnalyticsController* m_controller = nullptr;
};

}  // namespace wm::test
