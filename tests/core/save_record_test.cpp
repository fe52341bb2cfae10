/*
 * Checks a record as an ordered list of key and value pairs whose typed reads give nullopt, or a
 * null pointer for lists, when the key is absent or the kind does not fit. The last test covers
 * fetching a record while no source is installed.
 */
#include <gtest/gtest.h>

#include "core/game_mode_enum.hpp"
#include "save/save_record.hpp"
#include "save/save_record_source.hpp"

namespace {

TEST(SaveRecordTest, KeepsInsertionOrderAndReplacesInPlace) {
  SaveRecord r;
  r.Set("b", 1).Set("a", 2.5f).Set("c", true);
  // Setting "b" again overwrites the value in slot 0, so Size stays 3 and the pair does not move
  // to the end.
  r.Set("b", 7);
  ASSERT_EQ(r.Size(), 3u);
  EXPECT_EQ(r.Fields()[0].first, "b");
  EXPECT_EQ(r.Fields()[1].first, "a");
  EXPECT_EQ(r.Fields()[2].first, "c");
  EXPECT_EQ(r.GetInt("b"), 7);
}

TEST(SaveRecordTest, TypedReadsAcrossNumberKinds) {
  auto when = SaveDateTime{} + std::chrono::seconds(1714597653);
  SaveRecord r;
  r.Set("int", 3).Set("whole", 5.0f).Set("float", 2.5f).Set("flag", false).Set("mode", GameModeEnum::Hard);
  r.Set("pos", wm::Vec3{1, 2.5f, -3}).Set("time", when).Set("list", SaveList{SaveValue(1), SaveValue(wm::Vec3{})});

  EXPECT_EQ(r.GetFloat("int"), 3.0f);
  EXPECT_EQ(r.GetInt("whole"), 5);
  EXPECT_EQ(r.GetInt("float"), std::nullopt);  // not a whole number
  EXPECT_EQ(r.GetBool("flag"), false);
  EXPECT_EQ(r.GetBool("int"), std::nullopt);
  EXPECT_EQ(r.GetEnum<GameModeEnum>("mode"), GameModeEnum::Hard);
  EXPECT_EQ(r.GetEnum<GameModeEnum>("int"), GameModeEnum::Hard);  // a file gives enums back as integers
  EXPECT_TRUE(r.Find("mode")->Is<SaveEnum>());
  EXPECT_EQ(r.GetVec3("pos"), (wm::Vec3{1, 2.5f, -3}));
  EXPECT_EQ(r.GetDateTime("time"), when);
  ASSERT_NE(r.GetList("list"), nullptr);
  EXPECT_EQ(r.GetList("list")->size(), 2u);
  EXPECT_EQ(r.GetInt("missing"), std::nullopt);
  EXPECT_EQ(r.GetList("int"), nullptr);
}

TEST(SaveRecordSourceTest, NoSourceMeansNoRecord) {
  // The current source is static state, so it is cleared here instead of relying on what an
  // earlier test left.
  ISaveRecordSource::SetCurrent(nullptr);
  EXPECT_EQ(ISaveRecordSource::Fetch("GameManager"), std::nullopt);
}

}  // namespace
