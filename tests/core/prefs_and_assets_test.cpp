/*
 * Checks the data the game depends on before play: stored preferences, the first-run defaults, the
 * configuration assets and the physics layers. Good files must load with sensible values, and
 * broken ones must throw a ContentError that names the file and the place. Loaded assets are
 * cached, so the loops over broken files clear the cache before each load; otherwise an earlier
 * result could hide the new text. The asset folder is one setting for the whole process, so the
 * two BrokenAssets tests point it back to the repo's assets when they finish.
 */
#include <gtest/gtest.h>

#include "core/boss_level_config.hpp"
#include "core/enemy_data.hpp"
#include "core/first_run_defaults.hpp"
#include "core/init_default_data.hpp"
#include "core/max_life_point.hpp"
#include "core/physics_layers.hpp"
#include "core/player_data.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "core_fixture.hpp"
#include "platform/core/content_error.hpp"
#include "platform/core/log.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/json_checked.hpp"
#include "platform/io/resources.hpp"
#include "platform/physics/components/physics_system.hpp"
#include "support/test_world.hpp"

#include <filesystem>
#include <fstream>

namespace core_test {
namespace {

using K = PlayerPrefsKey;

// The tests on this fixture count on an empty preference store at the start, as they check that
// keys are missing or that a first run is still to come.
class PrefsTest : public CoreFixture {};

TEST_F(PrefsTest, MissingKeysReadTheirDefaultsAndBooleansAreIntegers) {
  EXPECT_EQ(Prefs::GetInt(K::Current_Game_Mode, 0), 0);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(K::JoystickSize), 0.0f);
  EXPECT_EQ(Prefs::GetString(K::CurrentLanguage), "");
  EXPECT_EQ(Prefs::GetSaveGameName(), "");
  EXPECT_FALSE(Prefs::Exist(K::LifePoint));
  Prefs::SetSaveGameName("Gamedata.json");
  Prefs::SetCurrentLanguage("FRENCH");
  // The named setters are shortcuts to ordinary keys, so a value written through one can be read
  // back by its key, or by the key's plain text as in the next line.
  EXPECT_EQ(Prefs::GetString(K::SaveGameFileName), "Gamedata.json");
  EXPECT_EQ(Prefs::GetString("CurrentLanguage"), "FRENCH");
  EXPECT_EQ(Prefs::BoolToInt(true), 1);
  // Any number other than zero counts as true, negative ones included, though BoolToInt itself
  // writes 1 for true.
  EXPECT_TRUE(Prefs::IntToBool(-3));
  EXPECT_FALSE(Prefs::IntToBool(0));
}

// A hand-edited or damaged value outside its range reads as the default, with a warning.
TEST_F(PrefsTest, RangedReadsGiveTheDefaultForValuesOutOfRange) {
  // The capture has to exist before the reads, since it can only count warnings logged during its
  // lifetime.
  wm::LogCapture log;
  Prefs::SetFloat(K::Current_Music, 0.75f);
  EXPECT_FLOAT_EQ(Prefs::GetFloatIn(K::Current_Music, 0.5f, 0, 1), 0.75f);
  Prefs::SetFloat(K::Current_Music, -2);
  // The value is replaced, not clamped: clamping -2 to 0..1 would give 0, but the default 0.5
  // comes back.
  EXPECT_FLOAT_EQ(Prefs::GetFloatIn(K::Current_Music, 0.5f, 0, 1), 0.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloatIn(K::Current_Sound, 0.25f, 0, 1), 0.25f);  // missing: no warning
  // Four values were involved but one warning is allowed: 0.75 is in range and a missing key is
  // normal, so only -2 is reported.
  EXPECT_EQ(log.Count("outside"), 1);
  EXPECT_TRUE(log.Contains("\"CurrentMusic\" is -2, outside 0..1; using 0.5"));
}

TEST_F(PrefsTest, FirstRunDefaultsAreWrittenOnceFromTheAsset) {
  // Each setting has its own number, music 0.25 and sound 0.75 for example, so a value stored
  // under the wrong key fails the test.
  WriteAsset("resources/ScriptableObject/InitDefaultData.json", R"({"type": "InitDefaultData", "GraphicMode": 2,
    "Language": "FRENCH", "MusicVolume": 0.25, "SoundVolume": 0.75, "Sensitivity": 0.4, "Joystick": 0.3, "LifePoint": 2})");
  EXPECT_TRUE(ApplyFirstRunDefaults());
  EXPECT_EQ(Prefs::GetInt(K::id_GraphicsQuality, -1), 2);
  // The asset names no game mode; the 1 comes from the code. Reading with -1 as the default keeps
  // a missing key apart from a stored value.
  EXPECT_EQ(Prefs::GetInt(K::Current_Game_Mode, -1), 1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(K::Current_Music), 0.25f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(K::Current_Sound), 0.75f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(K::Sensitivity), 0.4f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(K::JoystickSize), 0.3f);
  EXPECT_EQ(Prefs::GetInt(K::LifePoint, -1), 2);
  // This key marks the first run as done. The second call below finds it, returns false and leaves
  // the player's mode 4 alone.
  EXPECT_EQ(Prefs::GetInt(K::IsInitForFirstGame, -1), 1);
  // The asset's language is deliberately not copied: the key stays missing although the file says
  // FRENCH.
  EXPECT_FALSE(Prefs::Exist(K::CurrentLanguage));

  Prefs::SetInt(K::Current_Game_Mode, 4);  // the player's later choice
  EXPECT_FALSE(ApplyFirstRunDefaults());
  EXPECT_EQ(Prefs::GetInt(K::Current_Game_Mode, -1), 4);
}

// The done mark must be written only together with the defaults. If it were set without the asset,
// the next start would skip the defaults for good.
TEST_F(PrefsTest, WithoutTheAssetNothingIsWrittenAndTheNextStartTriesAgain) {
  EXPECT_FALSE(ApplyFirstRunDefaults());
  EXPECT_FALSE(Prefs::Exist(K::IsInitForFirstGame));
  EXPECT_FALSE(Prefs::Exist(K::Current_Game_Mode));
  // A file with nothing but its type is enough, as fields left out keep the values of the type
  // itself.
  WriteAsset("resources/ScriptableObject/InitDefaultData.json", R"({"type": "InitDefaultData"})");
  EXPECT_TRUE(ApplyFirstRunDefaults());
}

// The shipped configuration assets load as their types with designer values.
TEST(ShippedAssets, LoadAsTheirTypes) {
  // Drops whatever earlier tests in this process have loaded, so that the shipped files are really
  // read.
  wm::Resources::ClearCache();
  auto life = wm::Resources::Load<MaxLifePoint>("ScriptableObject/MaxLifePoint");
  ASSERT_TRUE(life);
  EXPECT_GE(life->Practice, 8);  // Practice shows an uncounted "Continue"
  EXPECT_GT(life->Easy, life->Extreme);
  EXPECT_GT(life->Extreme, 0);
  auto boss = wm::Resources::Load<BossLevelConfig>("ScriptableObject/BossLevelConfig");
  ASSERT_TRUE(boss);
  EXPECT_LT(boss->PracticeMode.chasingSpeed, boss->ExtremeMode.chasingSpeed);
  EXPECT_LT(boss->PracticeMode.vision, boss->NormalMode.vision);
  EXPECT_GT(boss->PracticeMode.timeToOpenDoor, boss->ExtremeMode.timeToOpenDoor);
  auto init = wm::Resources::Load<InitDefaultData>("ScriptableObject/InitDefaultData");
  ASSERT_TRUE(init);
  EXPECT_GT(init->MusicVolume, 0);
  auto player = wm::Resources::Load<PlayerData>("GameConfig/PlayerData");
  ASSERT_TRUE(player);
  EXPECT_GT(player->StandSpeed, player->CrouchSpeed);
  auto enemy = wm::Resources::Load<EnemyData>("GameConfig/EnemyData");
  ASSERT_TRUE(enemy);
  // An assertion and not an expectation: the lines below use entry 0, and reading it from an empty
  // list would be undefined behaviour.
  ASSERT_FALSE(enemy->_EnemyData.empty());
  EXPECT_GT(enemy->_EnemyData[0].chasingSpeed, enemy->_EnemyData[0].walkSpeed);
  // The modes for learning the house: a boss that hunts the player can be outrun on foot.
  EXPECT_LT(enemy->_EnemyData[0].chasingSpeed * boss->PracticeMode.chasingSpeed, player->StandSpeed);
  // A mode's chasingSpeed is a factor on the boss's own speed, so only the product can be compared
  // with the player's. Raising either number in the assets, or lowering StandSpeed, can break
  // this.
  EXPECT_LT(enemy->_EnemyData[0].chasingSpeed * boss->EasyMode.chasingSpeed, player->StandSpeed);
  // An asset of another type loads as none.
  EXPECT_FALSE(wm::Resources::Load<PlayerData>("ScriptableObject/MaxLifePoint"));
}

// A broken configuration asset stops the game with the file and the field, instead of leaving the
// boss half set up.
TEST(BrokenAssets, AreContentErrorsNamingTheFileAndTheField) {
  wm::test::TempFolder assets;
  std::filesystem::create_directories(assets.Path() + "/resources/ScriptableObject");
  wm::AssetFolder::Set(assets.Path());
  struct Case { const char* text; const char* expect; };
  // The cases fail at different stages. 1e999 is beyond a double, so the parser itself stops;
  // 99999999999 parses but is too large for the integer field; 1e300 is a valid double that the
  // field still refuses. The nested one is stopped by a depth limit of 64.
  const Case cases[] = {
      {R"({"type": "MaxLifePoint", "Easy": 1e999})", "number overflow"},
      {R"({"type": "MaxLifePoint", "Easy": 99999999999})", "field 'Easy': expected an integer from"},
      {R"({"type": "MaxLifePoint", "Easy": 2.5})", "field 'Easy': expected an integer, found the number 2.5"},
      {R"({"type": "BossLevelConfig", "EasyMode": {"chasingSpeed": 1e300}})", "field 'chasingSpeed': expected a number"},
      {R"({"type": "MaxLifePoint", "Easy": )" "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
       "nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    wm::Resources::ClearCache();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the load reads the file.
    std::ofstream(assets.Path() + "/resources/ScriptableObject/Broken.json") << c.text;
    try {
      // Load takes its type as a template argument, fixed when compiling, so the type named in the
      // text has to be matched by a branch here.
      if (std::string(c.text).find("BossLevelConfig") != std::string::npos)
        wm::Resources::Load<BossLevelConfig>("ScriptableObject/Broken");
      else
        wm::Resources::Load<MaxLifePoint>("ScriptableObject/Broken");
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const wm::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("ScriptableObject/Broken.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
    }
  }
  // A path that climbs with ".." raises an error, whereas an asset that is merely missing loads as
  // none.
  EXPECT_THROW(wm::Resources::Load<MaxLifePoint>("../ScriptableObject/Broken"), wm::ContentError);
  wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
  wm::Resources::ClearCache();
}

// Every configuration asset is read as the game starts, each against its own rules: one broken
// file of any type (here those read nowhere near the start) stops it with the file and the place.
TEST(BrokenAssets, EveryConfigurationIsCheckedAtStartWithTheFileAndThePlace) {
  namespace fs = std::filesystem;
  // The second folder plays the world beyond the assets. Its files really exist, so a refusal has
  // to come from the check of the path and not from a file that cannot be found.
  wm::test::TempFolder assets, outside;
  wm::AssetFolder::Set(assets.Path());
  fs::create_directories(assets.Path() + "/resources/Video/Frames");
  std::ofstream(assets.Path() + "/resources/Video/Frames/0.png") << "picture";
  std::ofstream(outside.Path() + "/secret.png") << "not ours";
  fs::create_directory_symlink(outside.Path(), assets.Path() + "/resources/Video/Out");
  // Builds a clip of two frames, the first one good and the second with the given image. Frames
  // count from 0, hence "frame 1" in the expected messages, which also shows that the check goes
  // past the first frame.
  auto video = [](const std::string& image) {
    return R"({"type": "VideoClip", "frames": [{"image": "resources/Video/Frames/0.png", "duration": 1}, {"image": ")" + image +
           R"(", "duration": 1}]})";
  };
  struct Case {
    std::string file, text, says;
  };
  // Image paths are tried in four ways: climbing out, absolute, through a link and missing. The
  // last case pads a valid object with as many spaces as the size limit allows, 16777216, so the
  // JSON around them takes the file just over it.
  const Case cases[] = {
      {"Video/Broken", video("../../secret.png"), "frame 1: \"image\" '../../secret.png': the path leaves its folder"},
      {"Video/Broken", video(outside.Path() + "/secret.png"), "the path is absolute"},
      {"Video/Broken", video("resources/Video/Out/secret.png"), "frame 1: \"image\" 'resources/Video/Out/secret.png': the path leads outside"},
      {"Video/Broken", video("resources/Video/Frames/9.png"), "frame 1: \"image\" 'resources/Video/Frames/9.png': no such file"},
      {"Video/Broken", R"({"type": "VideoClip", "frames": [{"image": "resources/Video/Frames/0.png", "duration": -1}]})", "frame 0: \"duration\""},
      {"Subtitles/Broken", R"({"type": "SubData", "subs": [{"textSub": "SubIntro1", "startAfterTime": -2, "duration": 1}]})",
       "\"startAfterTime\" is negative"},
      {"ProjectSettings/Broken", R"({"type": "SerializationSettings", "SerializePath": 99})", "\"SerializePath\": 99 names no save folder"},
      {"ScriptableObject/Broken", R"({"type": "BossLevelConfig", "HardMode": {"chasingSpeed": -1}})", "\"chasingSpeed\": -1.0"},
      {"ScriptableObject/Broken", R"({"type": "SerializationSettings", "EncryptData": 1})", "field 'EncryptData': expected true or false"},
      {"ScriptableObject/Broken", R"({"type": "MaxLifePoint", "Easy": 3, "Easy": 5})", "the key \"Easy\" is given twice"},
      {"ScriptableObject/Broken", R"({"type": "MaxLifePoint", "Easy": 3, "pad": ")" + std::string(wm::kMaxContentFileBytes, ' ') + "\"}",
       "is larger than 16777216 bytes"},
  };
  for (const Case& c : cases) {
    wm::Resources::ClearCache();
    // CheckAll reads every configuration, so a broken file left from the previous case could throw
    // first and be reported instead. In Video only Broken.json goes, because the frames and the
    // link there serve all the video cases.
    fs::remove_all(assets.Path() + "/resources/Subtitles");
    fs::remove_all(assets.Path() + "/resources/ProjectSettings");
    fs::remove_all(assets.Path() + "/resources/ScriptableObject");
    fs::remove(assets.Path() + "/resources/Video/Broken.json");
    const std::string file = assets.Path() + "/resources/" + c.file + ".json";
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file) << c.text;
    try {
      wm::Resources::CheckAll();
      // Cut to 200 characters because the oversized case would otherwise print some 16 million
      // spaces.
      ADD_FAILURE() << "no error for " << c.text.substr(0, 200);
    } catch (const wm::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.file + ".json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // A prefab's or an asset's path through a link that leads out is refused the same way.
  fs::create_directory_symlink(outside.Path(), assets.Path() + "/resources/Linked");
  // The content is a valid asset, so the only thing left to refuse is where the file lies.
  std::ofstream(outside.Path() + "/Life.json") << R"({"type": "MaxLifePoint", "Easy": 3})";
  wm::Resources::ClearCache();
  try {
    wm::Resources::Load<MaxLifePoint>("Linked/Life");
    ADD_FAILURE() << "a file outside the assets folder was read";
  } catch (const wm::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("the path leads outside"), std::string::npos) << e.what();
  }
  wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
  wm::Resources::ClearCache();
}

// 5 and -1 lie just past either end of the five modes. A damaged mode setting thus grants 0 points
// instead of reading a neighbouring field or failing.
TEST(MaxLifePointTest, ModesOutsideTheFiveGrantNothing) {
  MaxLifePoint m;
  m.Practice = 8, m.Easy = 5, m.Normal = 3, m.Hard = 2, m.Extreme = 1;
  EXPECT_EQ(m.ForMode(GameModeEnum::Practice), 8);
  EXPECT_EQ(m.ForMode(GameModeEnum::Hard), 2);
  EXPECT_EQ(m.ForMode(static_cast<GameModeEnum>(5)), 0);
  EXPECT_EQ(m.ForMode(static_cast<GameModeEnum>(-1)), 0);
}

TEST_F(PrefsTest, ProjectPhysicsLayersKeepTheHeldItemOffThePlayerAndABrokenFileStops) {
  CopyRepoAsset("resources/ProjectSettings/PhysicsLayers.json");
  auto& sim = w->GetSystem<wm::PhysicsSystem>().Simulation();
  PhysicsLayers::Apply(w.world());
  const int player = PhysicsLayers::Layer("Player"), held = PhysicsLayers::Layer("HeldItem");
  // Layer gives -1 for an unknown name, so both numbers are checked before they are passed on to
  // the simulation. The held item still collides with its own layer, which shows that only the
  // listed pair is switched off.
  ASSERT_GE(player, 0);
  ASSERT_GE(held, 0);
  EXPECT_FALSE(sim.LayersCollide(held, player));
  EXPECT_TRUE(sim.LayersCollide(held, held));
  EXPECT_EQ(PhysicsLayers::Layer("NoSuchLayer"), -1);

  // A broken file stops the game with its name and the place, before any pair applies.
  struct Case {
    const char* body;
    const char* says;
  } cases[] = {
      {R"("layers": [{"name": "A", "layer": 99}])", "layers[0]: layer 99 of 'A' is not from 0 to 31"},
      {R"("layers": [{"name": "A", "layer": 3}, {"name": "A", "layer": 4}])", "layers[1]: the name 'A' is given twice"},
      {R"("layers": [{"name": "", "layer": 3}])", "layers[0]: the name is empty"},
      {R"("layers": [{"name": "A", "layer": 3}], "ignoreCollisions": [{"first": "A", "second": "B"}])",
       "ignoreCollisions[0]: names an unknown layer 'B'"},
  };
  for (const Case& c : cases) {
    // The bodies hold only the members, and the type and the braces are added here. Each file
    // replaces the good one under the same name, so without the cleared cache the good one could
    // be served again.
    WriteAsset("resources/ProjectSettings/PhysicsLayers.json", std::string(R"({"type": "PhysicsLayers", )") + c.body + "}");
    wm::Resources::ClearCache();
    try {
      PhysicsLayers::Apply(w.world());
      ADD_FAILURE() << "no error for " << c.body;
    } catch (const wm::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("ProjectSettings/PhysicsLayers.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    EXPECT_FALSE(sim.LayersCollide(held, player)) << "the pairs of the last good file still hold";
  }
}

}  // namespace
}  // namespace core_test
