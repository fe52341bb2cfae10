// A scene's look, read from its settings: members taken, defaults kept, bad values refused with
// the file and the member named.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/content_error.hpp"
#include "platform/render/scene_look.hpp"

namespace wm::test {
namespace {

using Json = nlohmann::json;

TEST(SceneLook, TakesWhatTheSceneSaysAndKeepsTheRest) {
  const SceneLook defaults;
  // The look sits under "look", so settings holding just fixedDeltaTime raise no error and leave
  // ambient at its default.
  SceneLook none = SceneLook::FromSettings(Json::parse(R"({"fixedDeltaTime": 0.02})"), "a.json");
  EXPECT_EQ(none.ambient, defaults.ambient);
  EXPECT_EQ(SceneLook::FromSettings(Json(), "a.json").exposure, defaults.exposure);  // a scene without settings

  // ambient may carry a fourth number, which is dropped: the trailing 1 does not reach the Vec3.
  // fogColor is absent, so a partial look falls back member by member.
  SceneLook l = SceneLook::FromSettings(Json::parse(R"({"look": {"ambient": [0.1, 0.2, 0.3, 1], "moonDirection": [0, 2, 0],
    "fogDensity": 0.2, "exposure": 0.5}})"), "a.json");
  EXPECT_EQ(l.ambient, (Vec3{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(l.moonDirection, (Vec3{0, 1, 0}));  // normalised
  EXPECT_FLOAT_EQ(l.fogDensity, 0.2f);
  EXPECT_FLOAT_EQ(l.exposure, 0.5f);
  EXPECT_EQ(l.fogColor, defaults.fogColor);
}

TEST(SceneLook, ABrokenLookNamesTheFileAndTheMember) {
  struct Case {
    const char* look;
    // Text the message must contain. A misspelt member such as "ambiant" is refused under its own
    // spelling, not skipped.
    const char* names;
  } cases[] = {
      {R"("dark")", "settings.look"},
      {R"({"ambiant": [0, 0, 0]})", "ambiant"},
      {R"({"ambient": [0, 0]})", "ambient"},
      {R"({"ambient": [0, "a", 0]})", "ambient"},
      {R"({"fogColor": [-1, 0, 0]})", "fogColor"},
      {R"({"moonDirection": [0, 0, 0]})", "moonDirection"},
      {R"({"exposure": 0})", "exposure"},
      {R"({"fogDensity": "thick"})", "fogDensity"},
      {R"({"lampAngle": 400})", "lampAngle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    try {
      // The fragment becomes the value of "look": "dark" parses as {"look": "dark"}, valid JSON,
      // so the refusal comes from FromSettings and not from the parser.
      SceneLook::FromSettings(Json::parse(std::string(R"({"look": )") + c.look + "}"), "scenes/Night.json");
      // Reached when nothing was thrown; the failure is non-fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("scenes/Night.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace wm::test
