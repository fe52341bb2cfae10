// Rebinding and the comfort options: bindings kept in the preferences across a restart,
// a key in use refused in the player's words, a broken stored binding reported and
// harmless, and the Controls screen under Settings driving all of it.
#include <gtest/gtest.h>

#include <fstream>

#include "core/prefs.hpp"
#include "platform/app/input.hpp"
#include "platform/core/log.hpp"
#include "platform/render/outline.hpp"
#include "platform/scene/scene_builder.hpp"
#include "platform/ui/display_mode.hpp"
#include "platform/ui/touch_overlay.hpp"
#include "player/input/player_actions.hpp"
#include "ui/comfort_settings.hpp"
#include "ui/control_prefs.hpp"
#include "ui/language_manager.hpp"
#include "ui/menu_fixture.hpp"
#include "ui/ui_controls.hpp"

namespace {

using wm::Key;
using wm::PadButton;

// One run of the game over a preferences file: its own world and store.
struct GameRun {
  explicit GameRun(const std::string& file) : prefs(file) {  // the store reads its file
    // The world member is already built when this body runs, so whatever reads the preferences
    // must do so later, through Actions() or a Bind call.
    wm::Preferences::Install(&prefs);
  }
  // Saving here is what lets a second GameRun over the same file stand for a restart. The
  // installed pointer is cleared because the store dies with this object. The world goes first,
  // since members are destroyed in reverse order of declaration.
  ~GameRun() {
    prefs.Save();
    wm::Preferences::Install(nullptr);
  }
  wm::ActionMap& Actions() { return PlayerActions::Install(w.world()); }
  wm::PreferenceStore prefs;
  wm::test::TestWorld w;
};

// Each block is one run of the game, and its closing brace is the exit that writes the file. The
// first run binds, the second reads the bindings back and resets them, and the third proves that
// the reset reached the file as well.
TEST(Rebinding, BindingsOutliveARestartAndAKeyInUseIsRefusedLeavingBothAsTheyWere) {
  wm::test::TempFolder folder;
  const std::string file = folder.File("prefs.json");
  {
    GameRun run(file);
    // An empty string means the binding was taken; otherwise the result is the reason for refusing
    // it, as with Crouch and G below.
    EXPECT_EQ(PlayerActions::BindKey(run.w.world(), PlayerActions::Use, 0, Key::Q), "");
    EXPECT_EQ(PlayerActions::BindButton(run.w.world(), PlayerActions::Drop, PadButton::North), "");
    // Swapping two actions' keys takes two steps: the first is refused.
    EXPECT_EQ(PlayerActions::BindKey(run.w.world(), PlayerActions::Crouch, 0, Key::G), "in use by Drop");
    EXPECT_EQ(run.Actions().Find(PlayerActions::Crouch)->keys[0], Key::LeftControl);
  }
  {
    GameRun run(file);
    EXPECT_EQ(run.Actions().Find(PlayerActions::Use)->keys[0], Key::Q);
    EXPECT_EQ(run.Actions().Find(PlayerActions::Drop)->button, PadButton::North);
    EXPECT_EQ(run.Actions().Find(PlayerActions::Crouch)->keys[0], Key::LeftControl);
    PlayerActions::ResetToDefaults(run.w.world());
  }
  GameRun run(file);
  EXPECT_EQ(run.Actions().Find(PlayerActions::Use)->keys[0], Key::F) << "the reset was kept too";
}

TEST(Rebinding, ABrokenStoredBindingIsReportedWithTheFileAndKeyAndKeepsItsDefault) {
  wm::test::TempFolder folder;
  const std::string file = folder.File("prefs.json");
  // A stored binding is two keys and a pad button separated by spaces, with a dash for an empty
  // place. "Fx" names no key, so Use falls back to F. That makes the well-formed "F - -" of Drop a
  // clash, and Drop falls back to G. Only Hint's J is usable.
  std::ofstream(file) << R"({"Binding.Use": "Fx - -", "Binding.Drop": "F - -", "Binding.Hint": "J - Back"})";
  wm::LogCapture log;
  {
    GameRun run(file);
    EXPECT_EQ(run.Actions().Find(PlayerActions::Use)->keys[0], Key::F) << "unreadable: the default";
    EXPECT_EQ(run.Actions().Find(PlayerActions::Drop)->keys[0], Key::G) << "F is Use's: the default";
    EXPECT_EQ(run.Actions().Find(PlayerActions::Hint)->keys[0], Key::J) << "the good one is taken";
    EXPECT_TRUE(log.Contains(file + ": \"Binding.Use\": no key named 'Fx'")) << "the file, the key and what is wrong";
    EXPECT_TRUE(log.Contains("\"Binding.Drop\": F - - (in use by Use)"));
  }
  // The run has ended and saved by now, so this reads what the game itself left on disk. The
  // player's faulty text must survive that save.
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("\"Fx - -\""), std::string::npos) << "the stored text is not written over";
}

class ControlsScreen : public MenuFixture {
 protected:
  // The touch overlay and the brightness are static and outlive the world, so they are put back
  // for the tests that follow.
  ~ControlsScreen() override {
    wm::TouchOverlay::Reset();
    wm::DisplayMode::SetBrightness(1);
  }
  // The component is handed over in a field because gtest's ASSERT macros need a function
  // returning void.
  void Open() {
    Load();
    Obj("MainMenu/UISetting").SetActive(true);
    w.Step();
    ASSERT_TRUE(Click("MainMenu/UISetting/Panel/ControlsButton"));
    w.Step();
    ASSERT_TRUE(Shown("MainMenu/UISetting/UIControls"));
    screen = Obj("MainMenu/UISetting/UIControls").GetComponent<UIControls>();
  }
  // Slot("Use", "Key0") reads the caption at Rows/Use/Key0/Caption, which is the text the player
  // sees and not the stored binding.
  std::string Slot(const std::string& action, const char* slot) {
    return Text("MainMenu/UISetting/UIControls/Panel/Rows/" + action + "/" + slot + "/Caption");
  }
  // The key goes down and up before a frame runs, so a listening slot has to catch the press
  // itself and cannot count on a key held across frames.
  void Press(Key k) {
    auto& in = w->GetSystem<wm::InputSystem>();
    in.PressKey(k);
    in.ReleaseKey(k);
    w.Step(2);
  }
  UIControls* screen = nullptr;
};

TEST_F(ControlsScreen, ASlotListensBindsTheNextKeyAndSaysWhichActionHoldsAKeyInUse) {
  Open();
  EXPECT_EQ(Slot("Use", "Key0"), "F");
  EXPECT_EQ(Slot("Use", "Pad"), "A");
  const std::string slot = "MainMenu/UISetting/UIControls/Panel/Rows/Use/Key0";
  ASSERT_TRUE(Click(slot));
  w.Step();
  EXPECT_TRUE(screen->Listening());
  Press(Key::Q);
  EXPECT_FALSE(screen->Listening());
  EXPECT_EQ(Slot("Use", "Key0"), "Q");
  // The whole action is stored, not just the slot that changed: first key, second key, pad button.
  // Only F became Q here; E and South are as they were.
  EXPECT_EQ(wm::Preferences::GetString("Binding.Use"), "Q E South");

  ASSERT_TRUE(Click(slot));
  // G is Drop's default key, so the slot must keep Q from the step before.
  Press(Key::G);
  EXPECT_EQ(Slot("Use", "Key0"), "Q") << "refused";
  // The message is put together from translated terms, so the test looks for the phrase and the
  // action's name in it and leaves the full wording open.
  const std::string& say = screen->Message();
  EXPECT_NE(say.find(LanguageManager::Instance().GetResourceByKey("InUseBy")), std::string::npos) << say;
  EXPECT_NE(say.find(LanguageManager::Instance().GetResourceByKey("ActionDrop")), std::string::npos) << say;

  ASSERT_TRUE(Click("MainMenu/UISetting/UIControls/Panel/ResetButton"));
  w.Step();
  EXPECT_EQ(Slot("Use", "Key0"), "F");
}

TEST_F(ControlsScreen, TheOptionsAreStoredAndAppliedWhereTheyAct) {
  Open();
  const std::string panel = "MainMenu/UISetting/UIControls/Panel/";
  struct Case {
    const char* toggle;
    const char* key;
  } cases[] = {{"InvertY", ControlPrefs::InvertY}, {"CrouchHold", ControlPrefs::CrouchHold},
               {"TouchControls", ControlPrefs::TouchControls}, {"ReducedShake", ControlPrefs::ReducedShake}};
  // One click must switch each option from off to on. The fallback of -1 tells an option that was
  // never stored from one stored as 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    ASSERT_TRUE(Toggle(panel + c.toggle).Click());
    EXPECT_EQ(wm::Preferences::GetInt(c.key, -1), 1);
  }
  EXPECT_TRUE(wm::TouchOverlay::Shown()) << "asked for: the touch controls show";
  // This follows from the ReducedShake toggle clicked in the loop above.
  EXPECT_EQ(ComfortSettings::ShakeScale(), 0.25f);

  Obj(panel + "Brightness").GetComponent<wm::Slider>()->SetValue(1.3f);
  EXPECT_FLOAT_EQ(wm::DisplayMode::Brightness(), 1.3f) << "the renderer's factor follows at once";
  ASSERT_TRUE(Toggle(panel + "SizeLarge").Click());
  EXPECT_EQ(wm::Preferences::GetInt(ControlPrefs::SubtitleSize, -1), 2);
  EXPECT_EQ(ComfortSettings::SubtitleFontSize(), 38);

  // The high-contrast outline: an item made from now on is outlined in it.
  ASSERT_TRUE(Toggle(panel + "OutlineColour").Click());
  wm::GameObject* lighter = wm::InstantiatePrefab("Prefabs/Items/Lighter");
  ASSERT_TRUE(lighter);
  w.Step();
  auto* outline = lighter->GetComponentInChildren<wm::Outline>();
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->color, ComfortSettings::kHighContrastOutline);

  // Rumble off: the game's jolts ask the controller for nothing.
  auto& input = w->GetSystem<wm::InputSystem>();
  // TakeRumble fills these in when a jolt is waiting. The first jolt shows that requests do get
  // through while rumble is on; without it the refusal at the end would prove nothing. Taking it
  // must also use it up, or the last check would find it still waiting.
  float strength, seconds;
  ComfortSettings::Rumble(1, 0.5f);
  EXPECT_TRUE(input.TakeRumble(strength, seconds));
  ASSERT_TRUE(Toggle(panel + "Rumble").Click());
  ComfortSettings::Rumble(1, 0.5f);
  EXPECT_FALSE(input.TakeRumble(strength, seconds));
}

}  // namespace
