// The death screen's give-up path, the safe area and web links.
#include "core/game_manager.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/url_opener.hpp"
#include "ui/menu_fixture.hpp"
#include "ui/open_url.hpp"
#include "ui/safe_area.hpp"

namespace {

class Overlays : public MenuFixture {};

// Loads its own game scene in place of the menu. The overrides name the scene objects that fill
// the GameManager fields, so those names must match the entries further down in the same JSON.
TEST_F(Overlays, GivingUpAsksFirstThenPlaysTheGameOverAndReportsIt) {
  w->GetSystem<wm::SceneManager>().LoadSceneFromJson("GamePlay", R"({"name": "GamePlay", "objects": [
      {"prefab": "Prefabs/UI/GameUI", "overrides": {".": {"GameManager": {"ItemPointObject": "Slots", "cutSceneGameover": "GameOver"}}}},
      {"name": "Slots", "children": [{"name": "H"}, {"name": "V"}]},
      {"name": "GameOver", "active": false}, {"name": "Player", "tag": "Player"}]})", "dead.json");
  w.Step(2);
  GameManager& gm = *w->FindObjectOfType<GameManager>();
  // With one life point in hand the death screen offers UseLifePointButton, which has to be there
  // again after the player backs out of the confirmation.
  gm.lifePoint = 1;
  gm.ShowDeadUI();
  EXPECT_TRUE(Click("GameUI/DeadPanel/GiveUpButton"));
  EXPECT_TRUE(Shown("GameUI/GiveUpConfirm"));
  EXPECT_FALSE(Shown("GameUI/DeadPanel"));
  EXPECT_TRUE(Click("GameUI/GiveUpConfirm/NoButton"));  // back: the death screen as it was
  EXPECT_TRUE(Shown("GameUI/DeadPanel/UseLifePointButton"));
  EXPECT_FALSE(Shown("GameUI/GiveUpConfirm"));
  // Asking and backing out must report nothing. The single player_die event at the end therefore
  // comes from the confirmed choice alone.
  EXPECT_TRUE(Events().empty());
  Click("GameUI/DeadPanel/GiveUpButton");
  EXPECT_TRUE(Click("GameUI/GiveUpConfirm/YesButton"));
  EXPECT_TRUE(Shown("GameOver"));
  EXPECT_FALSE(Shown("GameUI/DeadPanel"));
  EXPECT_EQ(Events(), std::vector<std::string>{"player_die"});
}

// The first case turns pixels into anchors: 88 / 2340 is about 0.038 and 2252 / 2340 about 0.962.
// The second has no insets, so the 0.1 to 0.9 band sets the width. In the third the vertical axis
// is off, so the insets of 40 and 20 pixels are ignored and y stays 0 to 1.
TEST_F(Overlays, TheSafeAreaFitsItsRectangle) {
  struct Case {
    wm::ScreenInfo screen;
    bool horizontal, vertical;
    wm::Vec2 hband;
    wm::Vec2 min, max;
  } cases[] = {
      {{2340, 1080, {88, 0}, {2252, 1080}}, true, true, {0, 1}, {88.0f / 2340, 0}, {2252.0f / 2340, 1}},
      {{1280, 720, {0, 0}, {1280, 720}}, true, true, {0.1f, 0.9f}, {0.1f, 0}, {0.9f, 1}},
      {{1280, 720, {0, 40}, {1280, 700}}, true, false, {0, 1}, {0, 0}, {1, 1}},
  };
  for (const auto& c : cases) {
    // The screen is shared static state and has to be set before the step in which the new
    // component fits its rectangle.
    wm::Screen::Set(c.screen);
    auto& o = w.Create("Safe");
    auto& rect = o.AddComponent<wm::RectLayout>();
    auto& safe = o.AddComponent<SafeArea>();
    safe.isHorizontal = c.horizontal;
    safe.isVertical = c.vertical;
    safe.horizontalDimension = c.hband;
    w.Step();
    EXPECT_NEAR(rect.anchorMin.x, c.min.x, 1e-5);
    EXPECT_NEAR(rect.anchorMin.y, c.min.y, 1e-5);
    EXPECT_NEAR(rect.anchorMax.x, c.max.x, 1e-5);
    EXPECT_NEAR(rect.anchorMax.y, c.max.y, 1e-5);
    w->Destroy(&o);
  }
  wm::Screen::SetMargin(20);  // the desktop: the canvas less the margin
  wm::Screen::SetCanvas(1000, 500);
  // On a 1000 by 500 canvas a margin of 20 starts the safe area at x = 20 and ends it at y = 500 -
  // 20 = 480.
  EXPECT_EQ(wm::Screen::Current().safeMin.x, 20);
  EXPECT_EQ(wm::Screen::Current().safeMax.y, 480);
  // The margin and canvas outlive this test, so they are put back for the tests that follow.
  wm::Screen::SetMargin(0);
  wm::Screen::SetCanvas(1280, 720);
}

TEST_F(Overlays, LinksOpenOnlyWhenSetAndOnlyAsWebAddresses) {
  wm::LogCapture log;
  auto& o = w.Create("Link");
  auto& button = o.AddComponent<wm::Button>();
  auto& link = o.AddComponent<OpenUrl>();
  // Gives the link component a frame to attach itself to the button. The first click then comes
  // with no link set and must log nothing.
  w.Step();
  button.Click();
  EXPECT_FALSE(log.Contains("Open link"));
  link.linkToOpen = "https://example.org/privacy/index.html";
  button.Click();
  EXPECT_TRUE(log.Contains("Open link: https://example.org/privacy/index.html"));
  // The scheme alone does not decide: an https address with a space or a line break in it is
  // refused as well, and so is text that starts with a dash.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "https://x\n--flag", "-h"})
    EXPECT_FALSE(wm::UrlOpener::IsAcceptable(bad)) << bad;
}

}  // namespace
