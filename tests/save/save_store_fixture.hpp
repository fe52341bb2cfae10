#pragma once
// A save folder of its own, preferences in memory, and records of a chosen size.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/player_prefs_key.hpp"
#include "platform/core/log.hpp"
#include "platform/io/preferences.hpp"
#include "save/json_manager.hpp"
#include "save/save_json.hpp"
#include "support/test_world.hpp"

namespace save_test {

inline constexpr auto kWait = std::chrono::seconds(10);

// `count` records "Item<i>" whose fields change with `version`: any two
// versions differ in every record.
inline SaveDocument Generated(int count, int version) {
  SaveDocument doc;
  for (int i = 0; i < count; ++i) {
    SaveRecord r;
    r.Set("version", version).Set("position", wm::Vec3{i * 0.5f, version * 0.25f, -i * 1.5f});
    r.Set("isOpen", (i + version) % 2 == 0).Set("list", SaveList{SaveValue(i), SaveValue(version * 0.1f)});
    doc.Add("Item" + std::to_string(i), r);
  }
  return doc;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SaveStoreTest : public ::testing::Test {
 protected:
  SaveStoreTest() { wm::Preferences::Install(&prefs); }
  ~SaveStoreTest() override { wm::Preferences::Install(nullptr); }

  std::string Folder() const { return data.Path() + "/Wraithmoor/Data/"; }
  std::string SavePath() const { return Folder() + "Gamedata.json"; }
  // Temporary files a write left beside the save.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Folder(), ec))
      if (e.path().filename().string().rfind("Gamedata.json.tmp-", 0) == 0) out.push_back(e.path().string());
    return out;
  }
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Assembles `doc` in `store` and writes it, waiting for the write.
  static void Save(JsonManager& store, const SaveDocument& doc, bool wait = true) {
    store.ClearArray();
    for (const auto& m : doc.Members()) store.Add(m.key, m.record);
    store.SaveGameDataAsync();
    if (wait) {
      ASSERT_TRUE(store.WaitForPendingFiles(kWait));
    }
  }
  std::string SavedName() const { return prefs.GetString(PlayerPrefsKey::SaveGameFileName, "(none)"); }

  wm::test::TempFolder data;
  wm::PreferenceStore prefs{""};
  wm::LogCapture log;
};

}  // namespace save_test
