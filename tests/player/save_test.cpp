// The "Player" save record: what is written, in which order, and what reading it restores.
#include "player_scene.hpp"

namespace player_test {
namespace {

using SaveRecordOfPlayer = PlayerScene;

// Fields are collected in the order the record holds them, so comparing the result with a list
// checks the order as well as the names.
std::vector<std::string> Names(const SaveRecord& r) {
  std::vector<std::string> names;
  for (const auto& [name, value] : r.Fields()) names.push_back(name);
  return names;
}

TEST_F(SaveRecordOfPlayer, RecordDropsTheCarriedItemFirstAndListsItsFieldsInOrder) {
  Load({-8, 0, -3.5f}, 180);  // aiming at the item
  auto& item = Obj("House/Item").AddComponent<TestItem>();
  ClickGame("UseButton");
  ClickGame("CrouchButton");
  w.StepSeconds(1);
  // Carrying the item is confirmed before saving, so the drop seen below can only come from
  // OnSave.
  ASSERT_EQ(player->itemCarring.Get(), &item.GetGameObject());

  EXPECT_EQ(player->GetKey(), "Player");
  std::optional<SaveRecord> r = player->OnSave();
  ASSERT_TRUE(r);
  EXPECT_EQ(item.calls.back(), "drop DropItemPoint");
  EXPECT_EQ(player->itemCarring.Get(), nullptr);
  EXPECT_EQ(Names(*r), (std::vector<std::string>{"position", "state", "characterController", "isHiding", "oldHidePos",
                                                 "cameraLocalPosition"}));
  EXPECT_EQ(*r->GetVec3("position"), Body().LocalPosition());
  // State 1 is the crouched posture set by the button above. The expected value is built from an
  // int32_t, the same type the restoring test writes.
  EXPECT_EQ(r->Find("state")->Get(), SaveValue(int32_t{1}).Get());
  EXPECT_EQ(r->GetBool("characterController"), true);
  EXPECT_EQ(r->GetBool("isHiding"), false);
  EXPECT_EQ(*r->GetVec3("cameraLocalPosition"), Camera().LocalPosition());
}

TEST_F(SaveRecordOfPlayer, HiddenPlayersRecordKeepsWhereItStood) {
  Load({-9, 0, 2.5f}, 0);
  Drag({0, -60});  // down at the bed
  w.StepSeconds(1.5f);
  // Taken before the click, because hiding moves the body. Afterwards this spot is found only in
  // oldHidePos, while position holds the place in the bed.
  const Vec3 stood = Body().Position();
  ASSERT_TRUE(ClickGame("HideButton"));
  SaveRecord r = *player->OnSave();
  EXPECT_EQ(r.GetBool("isHiding"), true);
  EXPECT_EQ(r.GetBool("characterController"), false);
  EXPECT_EQ(*r.GetVec3("oldHidePos"), stood);
  EXPECT_EQ(*r.GetVec3("position"), Body().LocalPosition());
}

TEST_F(SaveRecordOfPlayer, ReadingTheRecordRestoresPlaceAndPostureAndTellsTheButtons) {
  struct Case {
    const char* what;
    int state;
    bool hidden;
  };
  for (const Case& c : {Case{"standing", 0, false}, Case{"crouched", 1, false}, Case{"hidden", 0, true}}) {
    SCOPED_TRACE(c.what);
    // Each case gets its own source and loads the house again, so no posture or hiding place
    // carries over. Load also looks up the player anew, which keeps the fixture's pointers valid.
    RecordSource source;
    SaveRecord& r = source.records["Player"];
    r.Set("position", Vec3{3, 1.02f, 2})
        .Set("state", int32_t{c.state})
        .Set("characterController", !c.hidden)
        .Set("isHiding", c.hidden)
        .Set("oldHidePos", Vec3{-9, 1.02f, 2.5f})
        .Set("cameraLocalPosition", Vec3{0, 0.5f, 0});
    ISaveRecordSource::SetCurrent(&source);
    // The player starts at x -5, well away from the recorded x 3, so the position check below
    // fails unless OnLoad really moves it.
    Load({-5, 0, 0});
    player->OnLoad();
    // The source is local to this pass of the loop, so it is unhooked before it goes out of scope.
    ISaveRecordSource::SetCurrent(nullptr);

    EXPECT_NEAR(Distance(Body().LocalPosition(), {3, 1.02f, 2}), 0, 1e-4f);
    EXPECT_EQ(player->characterState, c.state == 1 ? CharacterState::Crouch : CharacterState::Stand);
    EXPECT_EQ(Capsule().height, c.state == 1 ? 1.4f : 2.0f);
    EXPECT_EQ(Shown("StandButton"), c.state == 1);
    EXPECT_EQ(player->isHiding, c.hidden);
    EXPECT_EQ(Capsule().Enabled(), !c.hidden);
    EXPECT_EQ(Shown("GetOutButton"), c.hidden);
    // Leaving the bed takes the player from the recorded (3, 1.02, 2) to (-9, 1.02, 2.5). It never
    // stood there in this scene, so the spot must come from the record's oldHidePos.
    if (c.hidden) {
      EXPECT_FLOAT_EQ(Camera().LocalPosition().y, 0.5f);
      ASSERT_TRUE(ClickGame("GetOutButton"));
      EXPECT_NEAR(Distance(Body().Position(), {-9, 1.02f, 2.5f}), 0, 1e-4f);
    }
  }
}

TEST_F(SaveRecordOfPlayer, WithoutARecordNothingChanges) {
  RecordSource empty;
  ISaveRecordSource::SetCurrent(&empty);
  Load({-5, 0, 0});
  // Taken after Load has let the player settle on the floor, so that settling is not mistaken for
  // a change made by OnLoad.
  const Vec3 before = Body().Position();
  player->OnLoad();
  EXPECT_EQ(Body().Position(), before);
  EXPECT_EQ(player->characterState, CharacterState::Stand);
  EXPECT_TRUE(Capsule().Enabled());
}

}  // namespace
}  // namespace player_test
