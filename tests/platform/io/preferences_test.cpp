#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/log.hpp"
#include "platform/io/preferences.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

TEST(Preferences, ValuesSurviveARestartWithTheirTypes) {
  TempFolder dir;
  std::string file = dir.File("prefs.json");
  {
    PreferenceStore s(file);
    s.SetInt("GameMode", 3);
    s.SetFloat("Sensitivity", 0.1f);
    s.SetFloat("Whole", 2.0f);
    s.SetString("CurrentLanguage", "FRENCH");
    ASSERT_TRUE(s.Save());
  }
  PreferenceStore s(file);
  EXPECT_EQ(s.GetInt("GameMode", -1), 3);
  EXPECT_FLOAT_EQ(s.GetFloat("Sensitivity"), 0.1f);
  EXPECT_FLOAT_EQ(s.GetFloat("Whole"), 2.0f);  // a whole float stays a float
  EXPECT_EQ(s.GetInt("Whole", -1), -1);
  EXPECT_EQ(s.GetString("CurrentLanguage"), "FRENCH");
  EXPECT_FALSE(s.Has("Missing"));
  EXPECT_EQ(s.GetInt("Missing", 7), 7);
  EXPECT_EQ(s.GetString("Missing"), "");
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST(Preferences, DamagedFileIsKeptAsideAndDefaultsAreUsed) {
  TempFolder dir;
  std::string file = dir.File("prefs.json");
  std::ofstream(file) << "{\"GameMode\": 2, ";
  LogCapture log;
  PreferenceStore s(file);
  EXPECT_FALSE(s.Has("GameMode"));
  EXPECT_TRUE(log.Contains("is damaged"));
  EXPECT_FALSE(std::filesystem::exists(file));
  int kept = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path()))
    if (e.path().filename().string().rfind("prefs.json.broken-", 0) == 0) ++kept;
  EXPECT_EQ(kept, 1);
  s.SetInt("GameMode", 1);
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(PreferenceStore(file).GetInt("GameMode"), 1);
}

// A save replaces the file whole, through a temporary file: when that cannot be written the
// old file and its values stay, and a reader holding the old file never sees a partial one.
TEST(Preferences, ASaveReplacesTheFileWholeOrLeavesTheOldOne) {
  TempFolder dir;
  std::string file = dir.File("prefs.json");
  auto text = [&](const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  {
    PreferenceStore s(file);
    s.SetInt("GameMode", 1);
    ASSERT_TRUE(s.Save());
  }
  const std::string before = text(file);

  std::filesystem::create_directory(file + ".tmp");  // the temporary path cannot be a file
  {
    LogCapture log;
    PreferenceStore s(file);
    s.SetInt("GameMode", 4);
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.Contains(file));
  }
  EXPECT_EQ(text(file), before);
  EXPECT_EQ(PreferenceStore(file).GetInt("GameMode"), 1);
  std::filesystem::remove(file + ".tmp");

  std::ifstream reader(file);  // opened before the save, read after it
  PreferenceStore s(file);
  s.SetString("CurrentLanguage", std::string(4096, 'x'));
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), before);
  EXPECT_EQ(PreferenceStore(file).GetString("CurrentLanguage").size(), 4096u);
}

}  // namespace
}  // namespace wm::test
