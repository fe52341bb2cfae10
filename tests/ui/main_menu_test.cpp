// The main menu: continue, the popup handshake, subscriptions, the version line.
#include "ui/menu_fixture.hpp"
#include "ui/language_manager.hpp"
#include "ui/ui_game_mode.hpp"

namespace {

using K = PlayerPrefsKey;

// Drives the main menu through its own buttons and checks what they leave behind in saved prefs,
// visible panels, services and the scene manager. Each test calls Load() first to build the menu,
// then steps frames where a result appears only on the next update. Popups reach the menu through
// static event lists, so its handlers there have to go when its scene does.
class MainMenu : public MenuFixture {};

TEST_F(MainMenu, ContinueFollowsTheSavedRunEveryFrameAndLoadsTheHouse) {
  Load();
  auto& cont = *Obj("MainMenu/Left/ContinueButton").GetComponent<wm::Button>();
  EXPECT_FALSE(cont.interactable);
  // Set after Load(), so a menu that read the pref only at startup would leave the button greyed
  // out.
  Prefs::SetInt(K::HasSaveGame, 1);
  w.Step();
  EXPECT_TRUE(cont.interactable);
  EXPECT_TRUE(cont.Click());
  EXPECT_FALSE(Shown("MainMenu"));
  EXPECT_EQ(Prefs::GetInt(K::IsLoadSaveToContinuesGame, 0), 1);
  EXPECT_TRUE(w->GetSystem<wm::SceneManager>().Loading());
}

TEST_F(MainMenu, ContinueWithoutASceneLoaderOnlyHidesTheMenu) {
  Load(false);
  Prefs::SetInt(K::HasSaveGame, 1);
  w.Step();
  EXPECT_TRUE(Click("MainMenu/Left/ContinueButton"));
  EXPECT_FALSE(Shown("MainMenu"));
  // Exist() rather than a read with a default of 0, so even a flag stored as 0 would fail: with no
  // load under way, no continue request may remain.
  EXPECT_FALSE(Prefs::Exist(K::IsLoadSaveToContinuesGame));
  EXPECT_FALSE(w->GetSystem<wm::SceneManager>().Loading());
}

TEST_F(MainMenu, SignInSignsOutAndInAgainAndQuitEndsTheGame) {
  Load();
  ASSERT_TRUE(GameServicesManager::Instance().IsInitialized());
  EXPECT_TRUE(Click("MainMenu/Right/SignInButton"));
  EXPECT_FALSE(GameServicesManager::Instance().IsInitialized());
  w.Step();
  EXPECT_EQ(Text("MainMenu/Right/SignInButton/Caption"), LanguageManager::Instance().GetResourceByKey("Connect"));
  EXPECT_TRUE(Click("MainMenu/Right/SignInButton"));
  // Signing out shows at once, but signing in is waited for by pumping the services.
  services->PumpUntil([] { return GameServicesManager::Instance().IsInitialized(); });
  EXPECT_TRUE(GameServicesManager::Instance().IsInitialized());
  EXPECT_FALSE(w->QuitRequested());
  EXPECT_TRUE(Click("MainMenu/Left/QuitButton"));
  EXPECT_TRUE(w->QuitRequested());
}

TEST_F(MainMenu, SidePanelsComeBackOnlyWhenAFirstLevelPopupCloses) {
  Load();
  EXPECT_TRUE(Click("MainMenu/Left/SettingsButton"));
  w.Step(2);
  EXPECT_TRUE(Shown("MainMenu/UISetting"));
  EXPECT_FALSE(Shown("MainMenu/Left"));
  EXPECT_TRUE(Click("MainMenu/UISetting/Panel/LanguageButton"));
  EXPECT_TRUE(Shown("MainMenu/UILanguage"));
  EXPECT_TRUE(Click("MainMenu/UILanguage/Panel/CloseButton"));
  EXPECT_FALSE(Shown("MainMenu/UILanguage"));
  // The language popup was opened from the settings, which still lie underneath, so the side
  // panels must wait until the settings themselves close.
  EXPECT_FALSE(Shown("MainMenu/Left"));
  EXPECT_TRUE(Click("MainMenu/UISetting/Panel/CreditsButton"));
  EXPECT_TRUE(Click("MainMenu/UICredits/Panel/CloseButton"));
  EXPECT_FALSE(Shown("MainMenu/Left"));  // closing credits raised nothing
  EXPECT_TRUE(Click("MainMenu/UISetting/Panel/CloseButton"));
  EXPECT_TRUE(Shown("MainMenu/Left") && Shown("MainMenu/Right") && Shown("MainMenu/Logo"));
  for (const char* b : {"NewGameButton", "HighScoreButton"}) {
    EXPECT_TRUE(Click(std::string("MainMenu/Left/") + b));
    EXPECT_FALSE(Shown("MainMenu/Left"));
    for (const char* p : {"UIGameMode", "UIHightScore"})
      if (Shown(std::string("MainMenu/") + p)) Click(std::string("MainMenu/") + p + "/Panel/CloseButton");
    EXPECT_TRUE(Shown("MainMenu/Left"));
  }
}

TEST_F(MainMenu, ADestroyedMenuLeavesNoHandlerOnThePopupsLists) {
  // The list is static and may already hold handlers, so the test compares counts with this one
  // instead of with fixed numbers.
  size_t before = UIGameMode::OnHidePopup.Count();
  Load();
  EXPECT_EQ(UIGameMode::OnHidePopup.Count(), before + 1);
  w->GetSystem<wm::SceneManager>().LoadSceneFromJson("Other", R"({"name": "Other", "objects": []})", "other.json");
  w.Step();
  EXPECT_EQ(UIGameMode::OnHidePopup.Count(), before);
  UIGameMode::OnHidePopup.Raise();  // reaches nothing of the old menu
}

TEST_F(MainMenu, TheVersionLineFollowsTheLanguageEachTimeTheMenuIsShown) {
  Load();
  std::string english = Text("MainMenu/Version");
  ASSERT_EQ(english.rfind("Version ", 0), 0u) << english;
  // The prefix "Version " is 8 characters long, so "Version 1.2" would leave "1.2", which must
  // reappear unchanged behind the Japanese prefix.
  std::string version = english.substr(8);
  EXPECT_FALSE(version.empty());
  w->GetSystem<wm::TermTable>().SetCurrentLanguage("JAPANESE");
  EXPECT_EQ(Text("MainMenu/Version"), english);  // written when shown, not bound
  // Hiding and showing the menu object makes it write the line again, now in the new language.
  Obj("MainMenu").SetActive(false);
  Obj("MainMenu").SetActive(true);
  EXPECT_EQ(Text("MainMenu/Version"), "バージョン " + version);
}

}  // namespace
