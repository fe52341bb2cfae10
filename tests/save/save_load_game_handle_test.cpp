// The orchestration: which saveables are visited and in what order, when the
// house is saved and restored, and what one saveable's failure does.
#include "core/player_prefs_key.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/scene/scene_manager.hpp"
#include "save/save_load_game_handle.hpp"
#include "save/save_record_source.hpp"
#include "save_store_fixture.hpp"

namespace save_test {

// A saveable holding one number; it can be told to have no record or to fail.
class TestSaveable : public wm::Component, public ISaveable {
  WM_COMPONENT(TestSaveable, wm::Component)
 public:
  std::string key;
  int value = 0;
  bool noRecord = false, failSave = false, failLoad = false;
  bool spawnOnLoad = false;  // a record brings a saveable "spawned" into the scene, as a finished cutscene does
  bool loaded = false;       // a record was applied

  std::string GetKey() const override { return key; }
  std::optional<SaveRecord> OnSave() override {
    if (failSave) throw std::runtime_error("the prop is broken");
    if (noRecord) return std::nullopt;
    SaveRecord r;
    r.Set("value", value);
    return r;
  }
  void OnLoad() override {
    if (failLoad) throw std::runtime_error("the prop cannot load");
    if (auto r = ISaveRecordSource::Fetch(key)) {
      value = r->GetInt("value").value_or(-1);
      loaded = true;
      if (spawnOnLoad) GetWorld().CreateObject("Spawned").AddComponent<TestSaveable>().key = "spawned";
    }
  }
};

WM_REGISTER_COMPONENT(TestSaveable) {
  r.Field("key", &TestSaveable::key).Field("value", &TestSaveable::value).Field("noRecord", &TestSaveable::noRecord);
  r.Field("spawnOnLoad", &TestSaveable::spawnOnLoad);
}

namespace {

class SaveLoadGameHandleTest : public SaveStoreTest {
 protected:
  void SetUp() override {
    wm::DataFolder::Set(data.Path());
    w->GetSystem<wm::SceneManager>().SetDeterministic(true);
    w->CreateScene("Startup");
    handle = &w->CreateObject("SaveLoadGameHandle").AddComponent<SaveLoadGameHandle>();
    auto settings = std::make_shared<SerializationSettings>();
    settings->SerializePath = SerializationPath::GameDataPath;
    handle->SaveLoadSettings = wm::Asset<SerializationSettings>(settings, "GameConfig/SerializationSettings");
  }
  void TearDown() override { JsonManager::Instance().WaitForPendingFiles(kWait); }

  // Starts the handle (its first frame reads the save the preferences name).
  void Start() { w.Step(); }

  // A scene of TestSaveables: `objects` is the JSON list of its roots.
  wm::Scene& LoadScene(const std::string& name, const std::string& objects) {
    return w->GetSystem<wm::SceneManager>().LoadSceneFromJson(
        name, R"({"name": ")" + name + R"(", "objects": )" + objects + "}", name + ".json");
  }
  static std::string Saveable(const std::string& key, int value, const std::string& more = "") {
    return R"({"type": "TestSaveable", "key": ")" + key + R"(", "value": )" + std::to_string(value) + more + "}";
  }
  TestSaveable& Find(const std::string& key, int nth = 0) {
    for (TestSaveable* s : w->FindObjectsOfType<TestSaveable>(true))
      if (s->key == key && nth-- == 0) return *s;
    throw std::runtime_error("no saveable " + key);
  }
  std::string SaveAndRead() {
    handle->SaveGame();
    EXPECT_TRUE(JsonManager::Instance().WaitForPendingFiles(kWait));
    return ReadFile(SavePath());
  }
  std::vector<std::string> SavedKeys() {
    SaveDocument doc;
    std::string error;
    EXPECT_TRUE(ReadSaveJson(ReadFile(SavePath()), doc, error)) << error;
    std::vector<std::string> keys;
    for (const auto& m : doc.Members()) keys.push_back(m.key);
    return keys;
  }
  void Continue(bool on = true) { prefs.SetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame, on ? 1 : 0); }

  wm::test::TestWorld w;
  SaveLoadGameHandle* handle = nullptr;
};

// A house to save: nested and inactive objects, a disabled saveable, and roots in order.
const char* kHouse = R"([
  {"name": "Hall", "components": [)" "%A%" R"(], "children": [
    {"name": "Closet", "active": false, "components": [)" "%C%" R"(], "children": [
      {"name": "Box", "components": [)" "%D%" R"(]}]},
    {"name": "Lamp", "components": [)" "%E%" R"(]}]},
  {"name": "Kitchen", "components": [)" "%F%" R"(]}
])";

std::string House(int a1, int a2, int c, int d, int e, int f) {
  std::string s = kHouse;
  auto put = [&](const std::string& mark, const std::string& text) { s.replace(s.find(mark), mark.size(), text); };
  put("%A%", R"({"type": "TestSaveable", "key": "hall", "value": )" + std::to_string(a1) + R"(},
             {"type": "TestSaveable", "key": "hallDisabled", "enabled": false, "value": )" + std::to_string(a2) + "}");
  put("%C%", R"({"type": "TestSaveable", "key": "closet", "value": )" + std::to_string(c) + "}");
  put("%D%", R"({"type": "TestSaveable", "key": "box", "value": )" + std::to_string(d) + "}");
  put("%E%", R"({"type": "TestSaveable", "key": "lamp", "value": )" + std::to_string(e) + "}");
  put("%F%", R"({"type": "TestSaveable", "key": "kitchen", "value": )" + std::to_string(f) + "}");
  return s;
}

TEST_F(SaveLoadGameHandleTest, VisitsTheActiveSceneDepthFirstWithInactiveAndDisabledSaveables) {
  Start();
  // A persistent saveable is not part of the house.
  w->CreateObject("Keeper").AddComponent<TestSaveable>().key = "persistent";
  w->MarkPersistent(*w->Find("Keeper"));
  LoadScene("GamePlay", House(1, 2, 3, 4, 5, 6));
  SaveAndRead();
  EXPECT_EQ(SavedKeys(), (std::vector<std::string>{"hall", "hallDisabled", "closet", "box", "lamp", "kitchen"}));
  EXPECT_EQ(SaveAndRead(), SaveAndRead());  // saving again without changes: the same bytes
}

TEST_F(SaveLoadGameHandleTest, AContinuedHouseReadsItsRecordsBeforeItsFirstFrame) {
  Start();
  LoadScene("GamePlay", House(1, 2, 3, 4, 5, 6));
  SaveAndRead();

  // The scene as it is created holds other values; a saveable without a record keeps its own.
  Continue();
  std::string house = House(0, 0, 0, 0, 0, 0);
  house.insert(house.rfind(']'), ", {\"name\": \"New\", \"components\": [" + Saveable("new", 9) + "]}");
  LoadScene("GamePlay", house);
  EXPECT_EQ(Find("hall").value, 1);
  EXPECT_EQ(Find("hallDisabled").value, 2);
  EXPECT_EQ(Find("closet").value, 3);  // inactive object
  EXPECT_EQ(Find("box").value, 4);
  EXPECT_EQ(Find("kitchen").value, 6);
  EXPECT_EQ(Find("new").value, 9);
  EXPECT_FALSE(Find("new").loaded);

  // Not continuing, or not the house: nothing is read.
  for (auto [scene, continuing] : {std::pair{"GamePlay", false}, std::pair{"OUTDOOR", true}}) {
    SCOPED_TRACE(scene);
    Continue(continuing);
    LoadScene(scene, House(0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(Find("hall").loaded);
  }
}

TEST_F(SaveLoadGameHandleTest, SaveablesThatARecordBringsIntoTheSceneAreRestoredToo) {
  Start();
  LoadScene("GamePlay", "[{\"name\": \"Trigger\", \"components\": [" + Saveable("spawner", 1, ", \"spawnOnLoad\": true") +
                            "]}, {\"name\": \"Spawned\", \"components\": [" + Saveable("spawned", 42) + "]}]");
  SaveAndRead();
  Continue();
  LoadScene("GamePlay", "[{\"name\": \"Trigger\", \"components\": [" + Saveable("spawner", 0, ", \"spawnOnLoad\": true") + "]}]");
  EXPECT_EQ(Find("spawned").value, 42);
  EXPECT_TRUE(Find("spawned").loaded);
}

TEST_F(SaveLoadGameHandleTest, SaveablesSharingAKeyShareTheLaterRecord) {
  Start();
  LoadScene("GamePlay", "[{\"name\": \"A\", \"components\": [" + Saveable("first", 1) + ", " + Saveable("twin", 2) +
                            "]}, {\"name\": \"B\", \"components\": [" + Saveable("twin", 3) + "]}]");
  const std::string text = SaveAndRead();
  EXPECT_EQ(SavedKeys(), (std::vector<std::string>{"first", "twin"}));
  EXPECT_NE(text.find("\"twin\": {\n    \"value\": 3"), std::string::npos) << text;
  Continue();
  LoadScene("GamePlay", "[{\"name\": \"A\", \"components\": [" + Saveable("twin", 0) + ", " + Saveable("twin", 0) + "]}]");
  EXPECT_EQ(Find("twin", 0).value, 3);
  EXPECT_EQ(Find("twin", 1).value, 3);
}

TEST_F(SaveLoadGameHandleTest, ASaveableWhoseSaveFailsStopsTheSaveBeforeAnythingIsWritten) {
  Start();
  LoadScene("GamePlay", "[{\"name\": \"A\", \"components\": [" + Saveable("a", 1) + ", " + Saveable("b", 2) + "]}]");
  const std::string before = SaveAndRead();
  auto current = JsonManager::Instance().GetCurrentData();
  Find("a").value = 10;
  Find("b").failSave = true;
  EXPECT_THROW(handle->SaveGame(), std::runtime_error);
  ASSERT_TRUE(JsonManager::Instance().WaitForPendingFiles(kWait));
  EXPECT_EQ(ReadFile(SavePath()), before);
  EXPECT_EQ(JsonManager::Instance().GetCurrentData(), current);
}

TEST_F(SaveLoadGameHandleTest, RecordsAreOnlyGivenOnceUsableDataExists) {
  // Before the start-up read (or any save) nothing is handed out.
  EXPECT_EQ(handle->LoadGameDataByKey("hall"), std::nullopt);
  Write(SavePath(), R"({"hall": {"value": 5}})");
  prefs.SetString(PlayerPrefsKey::SaveGameFileName, "Gamedata.json");
  Start();
  // The house is loaded while the read may still be under way: the restore waits for it.
  Continue();
  LoadScene("GamePlay", "[{\"name\": \"Hall\", \"components\": [" + Saveable("hall", 0) + "]}]");
  EXPECT_TRUE(handle->IsLoadGameDataSucess);
  EXPECT_EQ(Find("hall").value, 5);
  EXPECT_EQ(handle->LoadGameDataByKey("attic"), std::nullopt);
}

TEST_F(SaveLoadGameHandleTest, AMemberThatIsNotARecordEndsTheRestoreThereAndIsLogged) {
  Write(SavePath(), R"({"a": {"value": 1}, "none": null, "bad": [1, 2], "c": {"value": 3}})");
  prefs.SetString(PlayerPrefsKey::SaveGameFileName, "Gamedata.json");
  Start();
  ASSERT_TRUE(JsonManager::Instance().WaitForPendingFiles(kWait));
  EXPECT_THROW(handle->LoadGameDataByKey("bad"), SaveDataError);
  try {
    handle->LoadGameDataByKey("bad");
  } catch (const SaveDataError& e) {
    EXPECT_NE(std::string(e.what()).find("\"bad\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(handle->LoadGameDataByKey("none"), std::nullopt);  // null: no record, not an error

  Continue();
  LoadScene("GamePlay", "[{\"name\": \"A\", \"components\": [" + Saveable("a", 0) + ", " + Saveable("none", 8) + ", " +
                            Saveable("bad", 0) + ", " + Saveable("c", 0) + "]}]");
  EXPECT_EQ(Find("a").value, 1);
  EXPECT_EQ(Find("none").value, 8);
  EXPECT_EQ(Find("c").value, 0);  // after the failing one: not restored
  EXPECT_FALSE(Find("c").loaded);
  EXPECT_EQ(log.Count("Restoring the saved game stopped at \"bad\""), 1);
}

TEST_F(SaveLoadGameHandleTest, QuittingSavesOnlyInTheHouseAndWaitsForTheWrite) {
  Start();
  LoadScene("OUTDOOR", "[{\"name\": \"Car\", \"components\": [" + Saveable("car", 1) + "]}]");
  w->Quit();
  EXPECT_FALSE(std::filesystem::exists(SavePath()));

  LoadScene("GamePlay", "[{\"name\": \"Hall\", \"components\": [" + Saveable("hall", 4) + "]}]");
  w->Quit();
  // Written and its continuation run by the time quitting returns.
  EXPECT_EQ(SavedName(), "Gamedata.json");
  EXPECT_EQ(SavedKeys(), std::vector<std::string>{"hall"});
}

// A lost or finished run is never saved again (neither by a save nor on quitting); the next
// house, a new run or a continued one, saves as before.
TEST_F(SaveLoadGameHandleTest, NothingIsSavedAfterTheRunEndsUntilTheHouseLoadsAgain) {
  Start();
  LoadScene("GamePlay", "[{\"name\": \"Hall\", \"components\": [" + Saveable("hall", 4) + "]}]");
  w.Step();
  handle->EndRun("game over");
  handle->SaveGame();
  w->Quit();
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  LoadScene("GamePlay", "[{\"name\": \"Hall\", \"components\": [" + Saveable("hall", 5) + "]}]");
  w.Step();
  EXPECT_FALSE(handle->RunEnded());
  EXPECT_NE(SaveAndRead().find("5"), std::string::npos);
}

}  // namespace
}  // namespace save_test
