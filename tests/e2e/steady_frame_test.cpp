// The real house, headless: once it has settled, a frame finds what it needs from the
// world's index and never walks the whole hierarchy.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/game_app.hpp"
#include "platform/app/application.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_manager.hpp"
#include "support/test_world.hpp"

namespace {

// The world's walk count at each frame, from the first frame of the house on.
class WalkCounter : public wm::Component {
  WM_COMPONENT(WalkCounter, wm::Component)
 public:
  static inline std::vector<uint64_t> walks;

 protected:
  void OnFrame() override { walks.push_back(GetWorld().HierarchyWalks()); }
};
WM_REGISTER_COMPONENT(WalkCounter) {}

TEST(SteadyFrame, FiveHundredHouseFramesWalkNoHierarchy) {
  wm::test::TempFolder data;
  std::ofstream(data.File("prefs.json")) << R"({"GameMode": 2, "IsInitForFirstGame": 1})";
  wm::AppOptions o = HeadlessGameOptions(data.Path(), std::string(WM_SOURCE_DIR) + "/assets", 5, 1.0f / 90);
  o.frames = 2400;
  WalkCounter::walks.clear();
  wm::Application app(o);
  int status = app.Run([&](wm::World& world, wm::ScriptedInput&) {
    world.OnSceneLoaded.Subscribe([&world](wm::Scene& s) {
      if (s.Name() == "OUTDOOR") world.GetSystem<wm::SceneManager>().LoadSceneAsync("GamePlay");
      if (s.Name() == "GamePlay") world.CreateObject("WalkCounter").AddComponent<WalkCounter>();
    }).Release();
  });
  wm::Resources::ClearCache();
  ASSERT_EQ(status, 0);
  const std::vector<uint64_t>& w = WalkCounter::walks;
  // The house's first frames find their objects once; from then on, through the story's
  // opening (the lost daughter's cutscene, the first hint) and the boss's rounds, none walks.
  constexpr size_t kSettle = 60, kSteady = 500;
  ASSERT_GE(w.size(), kSettle + kSteady);
  std::vector<size_t> walking;
  for (size_t i = kSettle; i < w.size(); ++i)
    if (w[i] != w[i - 1]) walking.push_back(i);
  ASSERT_TRUE(walking.empty()) << walking.size() << " frames walked the hierarchy, the first at house frame "
                               << walking.front() << " (" << w[walking.front()] - w[walking.front() - 1] << " walks)";
}

}  // namespace
