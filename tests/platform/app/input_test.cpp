// Keyboard and mouse latched once a frame, fed programmatically and by scripts.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/app/input.hpp"
#include "platform/app/scripted_input.hpp"
#include "platform/core/log.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

// Gives each test a world and its input system. Key and mouse changes are queued by the calls and
// become readable after the next step.
class InputTest : public ::testing::Test {
 protected:
  // All three answers for one key in one frame, compared together so that a test also catches a
  // wrong edge flag.
  struct Reading {
    bool held, down, up;
    bool operator==(const Reading&) const = default;
  };
  Reading Read(Key k) const { return {input.GetKey(k), input.GetKeyDown(k), input.GetKeyUp(k)}; }

  TestWorld w;
  InputSystem& input = w->GetSystem<InputSystem>();
};

TEST_F(InputTest, KeyGoesDownHoldsAndComesUpOnFrameEdges) {
  input.PressKey(Key::F);
  EXPECT_EQ(Read(Key::F), (Reading{false, false, false})) << "nothing before the latch";
  w.Step();
  EXPECT_EQ(Read(Key::F), (Reading{true, true, false}));
  input.PressKey(Key::F);  // already held: no second press
  w.Step();
  EXPECT_EQ(Read(Key::F), (Reading{true, false, false}));
  input.ReleaseKey(Key::F);
  input.ReleaseKey(Key::F);  // already up: nothing queued
  w.Step();
  EXPECT_EQ(Read(Key::F), (Reading{false, false, true}));
  w.Step();
  EXPECT_EQ(Read(Key::F), (Reading{false, false, false}));
  EXPECT_EQ(Read(Key::G), (Reading{false, false, false})) << "other keys untouched";
}

// Changes to one key wait in line, one per frame, while different keys can change in the same
// frame. A press and release between two frames would otherwise cancel out and go unseen.
TEST_F(InputTest, EveryChangeGetsAFrameOfItsOwnSoNoTapIsLost) {
  auto tap = [&] {
    input.PressKey(Key::LeftControl);
    input.ReleaseKey(Key::LeftControl);
  };
  const Reading down{true, true, false}, up{false, false, true};
  tap();
  w.Step();
  EXPECT_EQ(Read(Key::LeftControl), down) << "a quick tap is held for a frame";
  // The first tap's release is still waiting, so the frames that follow read up, down, up.
  tap();  // again at once, while the first still reads as held
  w.Step();
  EXPECT_EQ(Read(Key::LeftControl), up);
  w.Step();
  EXPECT_EQ(Read(Key::LeftControl), down);
  w.Step();
  EXPECT_EQ(Read(Key::LeftControl), up);

  tap();  // two taps between the same two frames
  // Four changes of one key need four frames; the fifth shows the key at rest.
  tap();
  input.PressKey(Key::F);  // another key changes in the first of those frames
  std::vector<Reading> seen;
  for (int i = 0; i < 5; ++i) {
    w.Step();
    seen.push_back(Read(Key::LeftControl));
    if (i == 0) {
      EXPECT_TRUE(input.GetKeyDown(Key::F));
    }
  }
  EXPECT_EQ(seen, (std::vector<Reading>{down, up, down, up, {false, false, false}}));
}

TEST_F(InputTest, ReleaseAllKeysLetsEverythingUp) {
  input.PressKey(Key::W);
  input.PressKey(Key::LeftShift);
  w.Step();
  // The release passes through the latch like a single one, so each key still gets its frame of
  // being up.
  input.ReleaseAllKeys();
  w.Step();
  EXPECT_EQ(Read(Key::W), (Reading{false, false, true}));
  EXPECT_EQ(Read(Key::LeftShift), (Reading{false, false, true}));
}

// Opposite keys cancel to 0, and two keys for the same direction count once, so D with the right
// arrow gives 1 and not 2.
TEST_F(InputTest, RawAxesFromLettersAndArrows) {
  struct Case {
    std::vector<Key> held;
    float horizontal, vertical;
  } cases[] = {
      {{}, 0, 0},
      {{Key::D}, 1, 0},
      {{Key::RightArrow}, 1, 0},
      {{Key::A}, -1, 0},
      {{Key::LeftArrow}, -1, 0},
      {{Key::A, Key::D}, 0, 0},
      {{Key::D, Key::RightArrow}, 1, 0},
      {{Key::W}, 0, 1},
      {{Key::UpArrow}, 0, 1},
      {{Key::S}, 0, -1},
      {{Key::DownArrow, Key::LeftArrow}, -1, -1},
      {{Key::W, Key::D}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.held.size()) + " keys, expecting " +
                 testing::PrintToString(c.horizontal) + "," + testing::PrintToString(c.vertical));
    // Clears the previous case's keys. In the case after A with D, for example, D has to come up
    // in one frame and go down again in the next.
    input.ReleaseAllKeys();
    for (Key k : c.held) input.PressKey(k);
    w.Step(2);  // a key released and pressed again takes two frames
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), c.horizontal);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), c.vertical);
  }
}

TEST_F(InputTest, AxisEasesTowardTheKeysAndJumpsThroughZeroOnReversal) {
  const float perFrame = InputSystem::kAxisSpeed * w.FrameTime();  // 0.06
  input.PressKey(Key::D);
  w.Step();
  EXPECT_NEAR(input.GetAxis("Horizontal"), perFrame, 1e-5f);
  // Five frames in all, so 0.30. Twenty more would reach 1.5 without the stop at the raw value.
  w.Step(4);
  EXPECT_NEAR(input.GetAxis("Horizontal"), 5 * perFrame, 1e-5f);
  w.Step(20);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f) << "stops at the raw value";

  input.ReleaseKey(Key::D);
  // Two frames back from 1 leave 0.88. Pressing the opposite key next drops that remainder, so the
  // axis reads -0.06 and not 0.82.
  w.Step(2);
  EXPECT_NEAR(input.GetAxis("Horizontal"), 1 - 2 * perFrame, 1e-5f) << "eases back toward rest";

  input.PressKey(Key::A);
  w.Step();
  EXPECT_NEAR(input.GetAxis("Horizontal"), -perFrame, 1e-5f) << "reversing starts from 0";
}

TEST_F(InputTest, AxisKeepsEasingWhileTheGameIsPaused) {
  // Easing runs on real frame time: three frames still give 0.18 with the game clock stopped.
  w->GetTime().timeScale = 0;
  input.PressKey(Key::W);
  w.Step(3);
  EXPECT_NEAR(input.GetAxis("Vertical"), 3 * InputSystem::kAxisSpeed * w.FrameTime(), 1e-5f);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndWarnsOnce) {
  LogCapture log;
  // A held key makes the horizontal axis non-zero, so a zero below cannot come from idle input.
  // Both calls share a single warning.
  input.PressKey(Key::D);
  w.Step();
  EXPECT_EQ(input.GetAxis("Sideways"), 0.0f);
  EXPECT_EQ(input.GetAxisRaw("Sideways"), 0.0f);
  EXPECT_EQ(log.Count("no axis named 'Sideways'"), 1);
}

TEST_F(InputTest, MouseMovementAddsUpAndLastsOneFrame) {
  input.MoveMouse({3, -1});
  input.MoveMouse({2, 4});
  // The whole report is dropped, including its valid y; otherwise the sum would be 4 and not 3.
  input.MoveMouse({NAN, 1});  // a broken device report is dropped
  w.Step();
  EXPECT_EQ(input.MouseDelta(), (Vec2{5, 3}));
  w.Step();
  EXPECT_EQ(input.MouseDelta(), (Vec2{0, 0}));
}

// The static calls take no world, so they have to find the input system of the one that is
// running.
TEST_F(InputTest, StaticFacadeReadsTheCurrentWorld) {
  input.PressKey(Key::G);
  input.MoveMouse({1, 2});
  w.Step();
  EXPECT_TRUE(Input::GetKey(Key::G));
  EXPECT_TRUE(Input::GetKeyDown(Key::G));
  EXPECT_FALSE(Input::GetKeyUp(Key::G));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_EQ(Input::MouseDelta(), (Vec2{1, 2}));
}

TEST(KeyNames, EveryKeyRoundTripsAndCaseDoesNotMatter) {
  for (int i = 1; i < int(Key::Count); ++i) {
    Key k = Key(i);
    std::string name(KeyName(k));
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_EQ(KeyFromName(name), k) << name;
    std::string lower = name;
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(KeyFromName(lower), k) << lower;
  }
  // A name has to match as a whole: a repeated letter, a leading space or a shortened form gives
  // None.
  for (const char* bad : {"", "Ctrl", "F13", "AA", " A"}) EXPECT_EQ(KeyFromName(bad), Key::None) << bad;
}

// The window reports keys by its own names; every key of ours must be one it can report,
// and each of its names must come back as that key (crouch is Left Ctrl).
TEST(KeyNames, EveryKeyIsOneTheWindowNamesAndItsNamesComeBack) {
  for (int i = 1; i < int(Key::Count); ++i) {
    const Key k = Key(i);
    const std::string window(WindowKeyName(k));
    // Going through the scancode makes SDL supply its own spelling, which is what the way back has
    // to understand.
    const SDL_Scancode code = SDL_GetScancodeFromName(window.c_str());
    ASSERT_NE(code, SDL_SCANCODE_UNKNOWN) << KeyName(k) << " as '" << window << "'";
    EXPECT_EQ(KeyFromWindowName(SDL_GetScancodeName(code)), k) << window;
  }
  EXPECT_EQ(KeyFromWindowName(SDL_GetScancodeName(SDL_SCANCODE_LCTRL)), Key::LeftControl);
  // SDL knows F13 but the game has no such key, so it maps to None.
  EXPECT_EQ(KeyFromWindowName(SDL_GetScancodeName(SDL_SCANCODE_F13)), Key::None);
}

class ScriptedKeys : public InputTest {
 protected:
  void Run(const std::string& script) {
    std::string error;
    // A failed ASSERT here returns from Run only; the test itself goes on, already marked as
    // failed.
    ASSERT_TRUE(w->GetSystem<ScriptedInput>().Load(script, error)) << error;
  }
};

TEST_F(ScriptedKeys, KeyPressesForOneFrame) {
  // Frames end at 0.02, 0.04 and 0.06, so the command runs in the third, the first to reach 0.05.
  // The lower-case name is accepted, and the release follows one frame later without a command of
  // its own.
  Run("0.05 key f\n");
  w.Step(2);  // 0.04 s
  EXPECT_FALSE(input.GetKey(Key::F));
  w.Step();  // the command runs before the latch of this frame
  EXPECT_EQ(Read(Key::F), (Reading{true, true, false}));
  w.Step();
  EXPECT_EQ(Read(Key::F), (Reading{false, false, true}));
}

TEST_F(ScriptedKeys, HoldAndReleaseSeveralKeys) {
  Run("0 hold W LeftShift\n0.1 release W\n");
  w.Step();
  EXPECT_TRUE(input.GetKey(Key::W));
  EXPECT_TRUE(input.GetKey(Key::LeftShift));
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
  // Six frames bring the clock to 0.12, past the release at 0.1. LeftShift is not named there and
  // stays held.
  w.Step(5);
  EXPECT_FALSE(input.GetKey(Key::W));
  EXPECT_TRUE(input.GetKey(Key::LeftShift));
}

TEST_F(ScriptedKeys, UnknownKeyNameIsABadArgumentAndPressesNothing) {
  LogCapture log;
  // The valid W comes before the bad name, so the names must all be checked before one is pressed.
  // The second line has no key at all and accounts for the other bad-arguments message.
  Run("0 hold W Ctrl\n0 key\n");
  w.Step();
  EXPECT_TRUE(log.Contains("no key named 'Ctrl'"));
  EXPECT_EQ(log.Count("bad arguments for"), 2);
  EXPECT_FALSE(input.GetKey(Key::W)) << "a line with a bad name does nothing";
}

}  // namespace
}  // namespace wm::test
