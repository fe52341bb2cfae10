// Binding keys and buttons to named actions: one holder per key, the window's keys kept,
// and the text form the preferences keep.
#include <gtest/gtest.h>

#include "platform/app/action_map.hpp"

namespace wm {
namespace {

// The cases below depend on this layout: F, E and South belong to Use, G and West to Drop, and
// Drop's second key slot is empty.
ActionMap Map() {
  ActionMap map;
  map.Define("Use", {{Key::F, Key::E}, PadButton::South});
  map.Define("Drop", {{Key::G, Key::None}, PadButton::West});
  return map;
}

TEST(ActionMap, AKeyOrButtonInUseIsRefusedNamingItsActionAndNothingChanges) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. Bind calls return an
    // empty string on success and the reason when refused.
    std::string (*bind)(ActionMap&);
    std::string refusal;
  } cases[] = {
      {"a free key", [](ActionMap& m) { return m.BindKey("Use", 0, Key::Q); }, ""},
      {"another action's key", [](ActionMap& m) { return m.BindKey("Use", 0, Key::G); }, "in use by Drop"},
      {"its own other key", [](ActionMap& m) { return m.BindKey("Use", 0, Key::E); }, "in use by Use"},
      {"the window's Escape", [](ActionMap& m) { return m.BindKey("Drop", 1, Key::Escape); }, "kept by the window"},
      {"another action's button", [](ActionMap& m) { return m.BindButton("Drop", PadButton::South); }, "in use by Use"},
      {"an unknown action", [](ActionMap& m) { return m.BindKey("Jump", 0, Key::Space); }, "no action Jump"},
      {"clearing a slot", [](ActionMap& m) { return m.BindKey("Use", 1, Key::None); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionMap map = Map();
    // Copies, not the pointers Find returns: bind changes the map in place, and a pointer into it
    // would only be compared with itself.
    const ActionBinding use = *map.Find("Use"), drop = *map.Find("Drop");
    const int revision = map.Revision();
    EXPECT_EQ(c.bind(map), c.refusal);
    if (!c.refusal.empty()) {
      EXPECT_EQ(*map.Find("Use"), use);
      EXPECT_EQ(*map.Find("Drop"), drop);
      EXPECT_EQ(map.Revision(), revision);
    } else {
      // Every accepted change must raise the revision, clearing a slot included, so whoever
      // watches the number notices it.
      EXPECT_GT(map.Revision(), revision);
    }
  }
}

TEST(ActionMap, ResetBringsBackTheDefaults) {
  ActionMap map = Map();
  ASSERT_EQ(map.BindKey("Use", 0, Key::Q), "");
  ASSERT_EQ(map.BindButton("Use", PadButton::North), "");
  map.ResetToDefaults();
  // Compares contents: Use went from F and South to Q and North, and must be back at its defined
  // values.
  EXPECT_EQ(*map.Find("Use"), *map.Defaults("Use"));
}

TEST(ActionMap, TheTextFormReadsBackAndBadTextSaysWhatIsWrong) {
  ActionBinding b;
  std::string error;
  ASSERT_TRUE(ActionMap::Parse(ActionMap::Format({{Key::LeftControl, Key::None}, PadButton::East}), b, error)) << error;
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ(b, (ActionBinding{{Key::LeftControl, Key::None}, PadButton::East}));
  // A dash marks an empty slot, so "F - Triangle" has a valid key part and fails on the button
  // alone, while "F F -" has known names and fails on the repeat.
  for (auto [text, why] : {std::pair{"F E", "is not two keys and a button"}, std::pair{"F E South X", "is not two keys"},
                           std::pair{"Fx - -", "no key named 'Fx'"}, std::pair{"F F -", "names a key twice"},
                           std::pair{"F - Triangle", "no controller button named 'Triangle'"}}) {
    SCOPED_TRACE(text);
    // Cleared so that a message left by the previous case cannot satisfy the search below.
    error.clear();
    EXPECT_FALSE(ActionMap::Parse(text, b, error));
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace wm
