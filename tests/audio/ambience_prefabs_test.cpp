// The ambience prefabs the scenes drop in: the house's gameplay music and room zones, the
// outdoor porch zone.
#include "audio/ambience_zone.hpp"
#include "audio_manager_fixture.hpp"
#include "platform/physics/components/character_controller.hpp"
#include "platform/scene/scene_builder.hpp"

namespace {

class AmbiencePrefab : public AudioManagerTest {
 protected:
  // The prefab at the scene origin and the player's capsule at `at` (centre, 1 m above the floor).
  void Drop(const std::string& prefab, wm::Vec3 at) {
    MakeManager();
    root = wm::InstantiatePrefab(prefab);
    ASSERT_NE(root, nullptr);
    source = root->Find("AmbienceSource")->GetComponent<wm::AudioSource>();
    ASSERT_NE(source, nullptr);
    player = &w.Create("PLAYER");
    player->SetTag("Player");
    player->GetTransform().SetPosition(at);
    player->AddComponent<wm::CharacterController>().radius = 0.4f;
  }
  void WalkTo(wm::Vec3 at, float settle) {
    player->GetTransform().SetPosition(at);
    w.StepSeconds(settle);
  }
  std::string Clip() const { return source->Clip() ? source->Clip()->Name() : ""; }
  AmbienceZone* Zone(const std::string& name) { return root->Find(name)->GetComponent<AmbienceZone>(); }

  wm::GameObject* root = nullptr;
  wm::AudioSource* source = nullptr;
  wm::GameObject* player = nullptr;
};

TEST_F(AmbiencePrefab, HouseStartsTheGameplayMusicAndFollowsThePlayerThroughTheRooms) {
  Drop("Prefabs/Audio/HouseAmbience", {-4, 1.56f, 3});  // where the house scene puts the player
  EXPECT_TRUE(SourceOf("Gameplay AmbienceSound").isPlaying());
  w.StepSeconds(3);
  EXPECT_TRUE(Zone("HallZone")->fadedIn);
  EXPECT_EQ(Clip(), "AmbienceHall");
  EXPECT_FLOAT_EQ(source->Volume(), 0.6f);
  EXPECT_EQ(source->Output(), "Sound");

  struct Room {
    const char* zone;
    wm::Vec3 at;
    const char* clip;
  };
  for (const Room& r : {Room{"BackRoomsZone", {-6, 1.56f, -4}, "AmbienceCellar"},
                        Room{"HallZone", {0, 1.56f, 6}, "AmbienceHall"},
                        Room{"RitualRoomZone", {5.5f, 2.1f, 13}, "AmbienceCellar"},
                        Room{"HallZone", {0, 1.56f, 6}, "AmbienceHall"}}) {
    SCOPED_TRACE(r.zone);
    WalkTo(r.at, 6);
    EXPECT_TRUE(Zone(r.zone)->triggerEnter);
    EXPECT_TRUE(Zone(r.zone)->fadedIn);
    EXPECT_EQ(Clip(), r.clip);
    EXPECT_TRUE(source->isPlaying());
  }
  WalkTo({11.5f, 1.56f, 8}, 1);  // the bedroom from the hall: the same clip, nothing to do
  EXPECT_FALSE(Zone("BedroomZone")->triggerEnter);
  EXPECT_TRUE(Zone("HallZone")->triggerEnter);
}

TEST_F(AmbiencePrefab, OutdoorPorchBringsTheDraughtAndThePathFadesItAway) {
  Drop("Prefabs/Audio/OutdoorAmbience", {0, 1, -20});
  w.StepSeconds(1);
  EXPECT_FALSE(source->isPlaying()) << "silence on the path";
  WalkTo({0, 1, -2}, 4);
  EXPECT_EQ(Clip(), "AmbienceHall");
  EXPECT_FLOAT_EQ(source->Volume(), 0.35f);
  WalkTo({0, 1, -10}, 4);
  EXPECT_EQ(Clip(), "");
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
