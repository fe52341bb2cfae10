/*
 * Covers the loading percentage and the loading screen that carries the player from one scene to
 * another. The fixture starts a small scene with the loader and the save handle, which outlive
 * later scene changes. Tests then load the house or the menu, trigger a change, and step until the
 * screen is down. They check the percentages shown, the active scene, and whether a save was made.
 */
#include <gtest/gtest.h>

#include "core/load_scene.hpp"
#include "core/loading_progress.hpp"
#include "core_fixture.hpp"
#include "save/json_manager.hpp"

namespace core_test {
namespace {

TEST(LoadingProgress, PercentOfTheEngineProgress) {
  struct Case { float engine; const char* text; };
  // Engine progress of 0.9 counts as complete, so 0.45 / 0.9 gives 50%. Values beyond either end
  // are held at 0% and 100%.
  for (Case c : {Case{0, "0%"}, Case{0.45f, "50%"}, Case{0.9f, "100%"}, Case{0.95f, "100%"}, Case{-0.1f, "0%"}})
    EXPECT_EQ(LoadingPercentText(LoadingFraction(c.engine)), c.text) << c.engine;
  EXPECT_EQ(LoadingPercentText(0.125f), "12%");  // exactly 12.5
  // × 100 is exactly 17.5 in floats, which rounds to 18; in doubles it is 17.4999997.
  EXPECT_EQ(LoadingPercentText(0.175f), "18%");
}

TEST(LoadingProgress, HalvesRoundToTheEvenNeighbour) {
  struct Case { float percent; int shown; };
  // Only exact halves go to the even neighbour: 12.5 falls to 12 while 13.5 rises to 14. Anything
  // beside a half rounds normally, so 12.51 gives 13 and 13.49 gives 13.
  for (Case c : {Case{12.5f, 12}, Case{13.5f, 14}, Case{0.5f, 0}, Case{99.5f, 100}, Case{12.51f, 13}, Case{13.49f, 13}})
    EXPECT_EQ(RoundPercent(c.percent), c.shown) << c.percent;
}

class LoadSceneTest : public CoreFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first; the asset and world calls below rely on what it creates.
    CoreFixture::SetUp();
    WriteAsset("scenes/OUTDOOR.json", R"({"name": "OUTDOOR", "objects": [{"name": "Menu"}]})");
    auto& scenes = w->GetSystem<wm::SceneManager>();
    scenes.SetDeterministic(true);
    // The start-up scene holds the loader and the save handle; they persist from here on.
    WriteAsset("resources/GameConfig/SerializationSettings.json", R"({"type": "SerializationSettings"})");
    // Set before the scene with the save handle is loaded, so that saving works in this test's own
    // temporary folder.
    wm::DataFolder::Set(data.Path());
    scenes.LoadSceneFromJson("Startup", R"({"objects": [{"prefab": "Prefabs/UI/LoadingScreen"},
        {"name": "Save", "components": [{"type": "SaveLoadGameHandle",
                                         "SaveLoadSettings": "GameConfig/SerializationSettings"}]}]})",
                             "startup.json");
    loader = LoadScene::Instance();
  }
  // Steps until the loading screen is down again; returns the percentages shown.
  std::vector<std::string> StepWhileLoading() {
    std::vector<std::string> shown;
    // The text is recorded before each step, so the last entry is what stood on the screen just
    // before it closed. The limit of 100 steps ends the loop if loading never finishes; callers
    // check the screen for that.
    for (int i = 0; i < 100 && loader->loadingObject->ActiveSelf(); ++i) {
      shown.push_back(loader->loadingTxt->text);
      w.Step();
    }
    return shown;
  }

  // The house's records assembled by the last save, or none.
  static bool SavedTheHouse() {
    // Gives pending file work up to five seconds to finish before the data is looked at. The
    // manager's record stands for the whole save.
    JsonManager::Instance().WaitForPendingFiles(std::chrono::seconds(5));
    auto data = JsonManager::Instance().GetCurrentData();
    return data && data->Find("GameManager");
  }

  wm::test::TempFolder data;
  LoadScene* loader = nullptr;
};

TEST_F(LoadSceneTest, QuitToMainMenuSavesThenLoadsBehindTheLoadingScreen) {
  ASSERT_NE(loader, nullptr);
  GameManager& gm = Load("GamePlay");
  // Follows an object of the house; it reads null once that object is destroyed, which shows that
  // the old scene was really unloaded.
  wm::Ref<wm::GameObject> house(&Obj("Player"));
  gm.QuitToMainMenu(true);
  EXPECT_TRUE(SavedTheHouse());
  EXPECT_EQ(prefs.GetInt("HasSaveGame"), 1);
  EXPECT_FALSE(gm.GetGameObject().ActiveSelf());  // play time stops
  EXPECT_TRUE(loader->loadingObject->ActiveSelf());

  std::vector<std::string> shown = StepWhileLoading();
  EXPECT_FALSE(loader->loadingObject->ActiveSelf());
  EXPECT_EQ(w->GetSystem<wm::SceneManager>().ActiveSceneName(), "OUTDOOR");
  EXPECT_EQ(house.Get(), nullptr);
  EXPECT_EQ(LoadScene::Instance(), loader);  // survived the change
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "100%");
  EXPECT_FLOAT_EQ(loader->loadingSlider->Value(), 1.0f);
}

TEST_F(LoadSceneTest, QuitWithoutSavingOrOutsideTheHouseSavesNothing) {
  // Each quit fails one condition: the first asks to save but is not in the house, the second is
  // in the house but asks not to. Neither may leave a record or the save flag.
  Load("OUTDOOR").QuitToMainMenu(true);
  StepWhileLoading();
  Load("GamePlay").QuitToMainMenu(false);
  StepWhileLoading();
  EXPECT_FALSE(SavedTheHouse());
  EXPECT_FALSE(prefs.Has("HasSaveGame"));
  EXPECT_EQ(w->GetSystem<wm::SceneManager>().ActiveSceneName(), "OUTDOOR");
}

TEST_F(LoadSceneTest, AMissingSceneBringsTheScreenDownAndPlayGoesOn) {
  GameManager& gm = Load("GamePlay");
  // No scene of this name exists. The failed load must close the screen again and leave the house
  // active, with its manager running.
  loader->Load("Nowhere");
  StepWhileLoading();
  EXPECT_FALSE(loader->loadingObject->ActiveSelf());
  EXPECT_TRUE(gm.GetGameObject().ActiveSelf());
  EXPECT_EQ(w->GetSystem<wm::SceneManager>().ActiveSceneName(), "GamePlay");
}

TEST_F(LoadSceneTest, WithoutANameOrItsScreenPartsLoadDoesNothing) {
  loader->Load("");
  EXPECT_FALSE(loader->loadingObject->ActiveSelf());
  // One missing part is enough to refuse the load, even for a scene that exists.
  loader->loadingTxt = nullptr;
  loader->Load("OUTDOOR");
  EXPECT_FALSE(loader->loadingObject->ActiveSelf());
  // Gives a load that was wrongly started time to change the scene before the check.
  w.Step(5);
  EXPECT_EQ(w->GetSystem<wm::SceneManager>().ActiveSceneName(), "Startup");
}

TEST_F(LoadSceneTest, TipShowsTheHeadphoneTerm) {
  w->GetSystem<wm::TermTable>().LoadText("Key\tENGLISH\nHeadPhone\tBest with headphones\n", "tip.tsv");
  // The tip is looked up when the texts are reset, so the term has to be loaded first.
  loader->ResetText();
  EXPECT_EQ(loader->TxtTip->text, "Best with headphones");
}

}  // namespace
}  // namespace core_test
