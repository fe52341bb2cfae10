// The analytics store: typed lines in the data folder, rotation, export.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/services/analytics_store.hpp"
#include "support/test_world.hpp"

namespace {

// Parsing throws on a malformed line, so reading a file this way also checks that every line is a
// complete JSON document. A file that cannot be opened gives an empty list.
std::vector<nlohmann::json> Lines(const std::string& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
  return out;
}

TEST(AnalyticsStore, StoresTypedEventsWithTimeAndRunOnlyWhileCollecting) {
  wm::test::TempFolder folder;
  wm::AnalyticsStore store({.folder = folder.Path()});
  // Dropped, not held back: the first stored line below is the collection switch itself.
  store.LogEvent("before_collection");
  store.SetCollectionEnabled(true);
  store.LogEvent("hard_mode");
  // The explicit int64_t and std::string select the parameter's stored type, which becomes the
  // "int", "float" or "text" key. The quote and newline must be escaped, since a raw newline would
  // split the record in two.
  store.LogEvent("chair", {{"level", int64_t(3)}, {"x", 0.5}, {"who", std::string("O\"Neil\n")}});
  store.SetUserProperty("SESSION_COUNT", "4");
  store.SetCurrentScreen("menu", "menu");
  store.Flush();
  auto lines = Lines(folder.File("events.jsonl"));
  ASSERT_EQ(lines.size(), 5u);  // the collection switch, two events, a property, a screen
  EXPECT_EQ(lines[0]["kind"], "collection");
  EXPECT_EQ(lines[1]["name"], "hard_mode");
  EXPECT_EQ(lines[2]["params"]["level"]["int"], 3);
  EXPECT_EQ(lines[2]["params"]["x"]["float"], 0.5);
  EXPECT_EQ(lines[2]["params"]["who"]["text"], "O\"Neil\n");
  EXPECT_EQ(lines[3]["kind"], "user_property");
  EXPECT_EQ(lines[3]["params"]["value"]["text"], "4");
  EXPECT_EQ(lines[4]["kind"], "screen");
  for (auto& l : lines) {
    EXPECT_EQ(l["run"], store.RunId());
    EXPECT_EQ(l["time"].get<std::string>().size(), 24u);  // 2026-12-24T21:03:05.120Z
  }
}

TEST(AnalyticsStore, RotatesAtItsCapKeepsTheNewestFilesAndExportsOldestFirst) {
  wm::test::TempFolder folder;
  {
    // Three files of at most 600 bytes keep no more than 1800 bytes, far less than 60 events need,
    // so the oldest files have to go.
    wm::AnalyticsStore store({.folder = folder.Path(), .maxFileBytes = 600, .keepFiles = 3});
    store.SetCollectionEnabled(true);
    for (int i = 0; i < 60; ++i) store.LogEvent("e" + std::to_string(i));
    // The store is flushed and then destroyed at the end of this block, so the files are complete
    // before they are counted and measured.
    store.Flush();
  }
  auto files = wm::AnalyticsStore::Files(folder.Path());
  ASSERT_EQ(files.size(), 3u);
  for (auto& f : files) EXPECT_LE(std::filesystem::file_size(f), 600u);
  std::string error;
  ASSERT_TRUE(wm::AnalyticsStore::Export(folder.Path(), folder.File("out.jsonl"), error)) << error;
  auto lines = Lines(folder.File("out.jsonl"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["name"], "e59");
  // The number follows the letter, so "e58" must come directly before "e59". A gap or a wrong file
  // order breaks the step of one.
  for (size_t i = 1; i < lines.size(); ++i)  // oldest first, none missing within what was kept
    EXPECT_EQ(std::stoi(lines[i]["name"].get<std::string>().substr(1)), std::stoi(lines[i - 1]["name"].get<std::string>().substr(1)) + 1);
  EXPECT_FALSE(wm::AnalyticsStore::Export(folder.Path(), folder.File("no/such/dir/out"), error));
}

TEST(AnalyticsStore, TheDependencyCheckAnswersOnAnotherThread) {
  wm::test::TempFolder folder;
  wm::AnalyticsStore store({.folder = folder.Path()});
  std::thread::id answeredOn;
  // Starts at a value other than the expected one, so an answer that never sets it cannot pass.
  wm::AnalyticsDependency status = wm::AnalyticsDependency::UnavailableOther;
  std::atomic<bool> done{false};
  store.CheckDependencies([&](wm::AnalyticsDependency s) {
    answeredOn = std::this_thread::get_id();
    status = s;
    // Set last, because the atomic store is what makes the two plain writes above visible to the
    // waiting thread. That wait also keeps the captured locals alive until the callback has used
    // them.
    done = true;
  });
  while (!done) std::this_thread::yield();
  EXPECT_NE(answeredOn, std::this_thread::get_id());
  EXPECT_EQ(status, wm::AnalyticsDependency::Available);
}

}  // namespace
