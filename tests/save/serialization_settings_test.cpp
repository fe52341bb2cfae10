// The save folder choice and the settings asset the game ships.
#include <gtest/gtest.h>

#include "platform/io/data_folder.hpp"
#include "platform/io/resources.hpp"
#include "save/serialization_settings.hpp"
#include "save/serialization_tool.hpp"

namespace {

// Plain ints are cast to the enum so the table can also hold 3 and -1, which match no choice and
// must give nullopt instead of some fallback folder.
TEST(SerializationTool, EachChoiceIsAFolderUnderTheDataFolder) {
  wm::DataFolder::Set("/data");
  struct Case {
    int value;
    std::optional<std::string> folder;
  };
  for (Case c : {Case{0, "/data/Wraithmoor/"}, Case{1, "/data/Wraithmoor/Data/"},
                 Case{2, "/data/Wraithmoor/Data/SavedGame/"}, Case{3, std::nullopt}, Case{-1, std::nullopt}})
    EXPECT_EQ(SerializationTool::GetSerializationPath(static_cast<SerializationPath>(c.value)), c.folder) << c.value;
  EXPECT_EQ(SerializationSettings{}.GetSerializationPath(), "/data/Wraithmoor/Data/");  // the default choice
}

TEST(SerializationSettings, TheShippedAssetSavesInTheSavedGameFolderAndReadsItBack) {
  wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
  // The cache is emptied before the load so the asset comes from the folder just set, and again at
  // the end so later tests do not get this copy.
  wm::Resources::ClearCache();
  auto settings = wm::Resources::Load<SerializationSettings>("GameConfig/SerializationSettings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->SerializePath, SerializationPath::GameSavesPath);
  EXPECT_FALSE(settings->EncryptData);  // encryption would turn continuing off
  EXPECT_TRUE(settings->runtimeSaveablePaths.empty());
  wm::Resources::ClearCache();
}

TEST(SerializationSettings, TemplateLookupsTakeTheFirstMatch) {
  SerializationSettings s;
  // The first two entries share one template, so a lookup by template has two candidates and list
  // order decides: "spawned/toy" wins over "spawned/other".
  s.runtimeSaveablePaths = {{"spawned/toy", "Prefabs/Toys/Ball"}, {"spawned/other", "Prefabs/Toys/Ball"},
                            {"spawned/key", "Prefabs/Keys/RedKey"}};
  EXPECT_EQ(s.GetPathOfTemplate("Prefabs/Toys/Ball"), "spawned/toy");
  // The name is the last segment of the template path: "spawned/key" maps to
  // "Prefabs/Keys/RedKey", which gives "RedKey".
  EXPECT_EQ(s.GetNameOfTemplate("spawned/key"), "RedKey");
  EXPECT_EQ(s.GetTemplateByPath("spawned/other"), "Prefabs/Toys/Ball");
  EXPECT_EQ(s.GetTemplateByName("Ball"), "Prefabs/Toys/Ball");
  // A miss is nullopt, not an empty string.
  EXPECT_EQ(s.GetTemplateByName("Doll"), std::nullopt);
  EXPECT_EQ(s.GetPathOfTemplate("Prefabs/None"), std::nullopt);
}

}  // namespace
