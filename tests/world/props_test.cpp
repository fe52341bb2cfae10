// The house's props: impact noises the boss hears, glass, spawners, lightning.
#include "platform/render/light.hpp"
#include "quests/quest_object.hpp"
#include "world/props/glass_break.hpp"
#include "world/props/make_sound.hpp"
#include "world/props/object_spawner.hpp"
#include "world/props/random_on_off_linght.hpp"
#include "world_house.hpp"

namespace world_test {
namespace {

using Props = WorldHouse;

// Lets `item` fall from 1 m above `at` and waits for it to land.
void DropAt(WorldHouse& house, wm::test::TestWorld& w, ItemBase& item, Vec3 at) {
  // The item is released through a transform, so a bare object marks the height. At 9.81 m/s² a 1
  // m fall takes about 0.45 s, which leaves the rest of the 1.5 s for bounces to settle. Each call
  // adds another "DropHere" object to the world.
  wm::GameObject& point = w.Create("DropHere");
  point.GetTransform().SetPosition(at + Vec3{0, 1, 0});
  item.Drop(&point.GetTransform());
  w.StepSeconds(1.5f);
}

TEST_F(Props, TheBossHearsADroppedItemFromTheSecondImpactWhereHeCanWalkToIt) {
  Load({11, 0, 7}, {-9, 0, -5}, true);  // the player far off in the east room
  ItemBase& wrench = Item("Wrench");
  MakeSound& noise = On<MakeSound>("Loose/Wrench");
  // The boss reference is not set by hand here, so this first drop must fill it before the second
  // drop can be reported.
  DropAt(*this, w, wrench, {-8, 0, -2});
  EXPECT_TRUE(noise.boss.Get()) << "the first impact finds the boss";
  EXPECT_FALSE(boss->sound.isSound) << "but is not reported";

  // Heard in the other room, through the closed door he can open.
  DropAt(*this, w, wrench, {4, 0, -5});
  ASSERT_TRUE(boss->sound.isSound);
  EXPECT_EQ(boss->sound.itemName, "Wrench");
  w.StepSeconds(0.5f);
  EXPECT_EQ(boss->currentState, TypeBehavior::ChaseSound);
  // The distance is taken once the chase has begun, so only walking towards the noise can pass:
  // from 10 m away he would have to get nearer than 8.5 m within the 3 s.
  const float before = wm::Distance(boss->GetTransform().Position(), {4, 0, -5});
  w.StepSeconds(3);
  EXPECT_LT(wm::Distance(boss->GetTransform().Position(), {4, 0, -5}), before - 1.5f) << "he goes to the noise";
}

TEST_F(Props, ANoiseInsideASealedRoomIsNotFollowed) {
  Load({11, 0, 7}, {-9, 0, -5}, true);
  ItemBase& wrench = Item("Wrench");
  // Setting the reference up front takes the place of the finding impact, so a single drop is
  // enough to be reported.
  On<MakeSound>("Loose/Wrench").boss = boss;
  DropAt(*this, w, wrench, {8, 0, 1.5f});  // inside the vault
  // The noise still reaches him; what is tested is that a reported sound alone does not start the
  // chase.
  ASSERT_TRUE(boss->sound.isSound);
  w.StepSeconds(1);
  EXPECT_NE(boss->currentState, TypeBehavior::ChaseSound);
}

TEST_F(Props, TheHammerBreaksTheGlassRevealsWhatIsBehindAndStaysInHand) {
  Load();
  GlassBreak& glass = On<GlassBreak>("GlassCabinet");
  wm::GameObject& behind = Obj("GlassCabinet/Behind");
  EXPECT_FALSE(behind.ActiveSelf());
  UseOn("Loose/Wrench/Model");
  UseOn("GlassCabinet");
  EXPECT_FALSE(glass.isBreaked) << "only the hammer";
  UseOn("Loose/Hammer/Model");
  // The handle is taken while the pane still exists. It reads null once the object is destroyed,
  // where a raw pointer would dangle.
  wm::Ref<wm::GameObject> pane(&Obj("GlassCabinet/Pane"));
  UseOn("GlassCabinet");
  EXPECT_TRUE(glass.isBreaked);
  EXPECT_TRUE(behind.ActiveSelf());
  EXPECT_FALSE(glass.myCollider->Enabled());
  EXPECT_FALSE(glass.Enabled());
  EXPECT_TRUE(Obj("GlassCabinet").GetComponent<QuestObject>()->isCompleteQuest);
  // Breaking the glass does not use the hammer up, and taking it has replaced the wrench in the
  // hand.
  EXPECT_EQ(player->itemCarring.Get(), &Item("Hammer").GetGameObject());
  EXPECT_EQ(Sounding("BrokenMirror"), 1);
  w.StepSeconds(2.1f);
  EXPECT_EQ(pane.Get(), nullptr) << "the shards are gone";
  std::optional<SaveRecord> saved = glass.OnSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->GetBool("isBreaked"), true);
}

TEST_F(Props, AGlassLoadsFromItsRecordAndBrokenWithoutOne) {
  struct Case { std::optional<bool> saved; bool broken; };
  for (Case c : {Case{false, false}, Case{true, true}, Case{std::nullopt, true}}) {
    // OnLoad changes the scene, so each case starts from a freshly loaded house.
    Load();
    RecordSource source;
    if (c.saved) source.records["GlassCabinet"] = SaveRecord().Set("isBreaked", *c.saved);
    ISaveRecordSource::SetCurrent(&source);
    GlassBreak& glass = On<GlassBreak>("GlassCabinet");
    glass.OnLoad();
    EXPECT_EQ(glass.isBreaked, c.broken);
    // Loading a broken glass switches the whole cabinet off. ActiveSelf reads an object's own
    // flag, so what is behind can be on while the cabinet is off.
    EXPECT_EQ(Obj("GlassCabinet").ActiveSelf(), !c.broken);
    EXPECT_EQ(Obj("GlassCabinet/Behind").ActiveSelf(), c.broken);
    // The source lives only for this pass of the loop, so the global pointer is cleared before it
    // goes out of scope. The checks above are EXPECT, which lets a failing case still get here.
    ISaveRecordSource::SetCurrent(nullptr);
  }
}

TEST_F(Props, SpawnersSpawnAtStartOnTheirTriggerOrOnTheirEvent) {
  Load({-6, 0, -4});
  auto copies = [&](const char* spawner) { return On<ObjectSpawner>(std::string("Spawners/") + spawner).Spawned().size(); };
  ObjectSpawner& atStart = On<ObjectSpawner>("Spawners/AtStart");
  EXPECT_EQ(copies("AtStart"), 0u);
  w.StepSeconds(1.0f);
  ASSERT_EQ(copies("AtStart"), 2u);
  EXPECT_TRUE(atStart.isSpawned);
  wm::GameObject* copy = atStart.Spawned()[0].Get();
  EXPECT_TRUE(copy->ActiveSelf());
  EXPECT_EQ(copy->GetTransform().Position(), (Vec3{8, 0, -8}));
  atStart.Spawn();  // not its kind
  EXPECT_TRUE(atStart.Spawned()[0].Get());

  EXPECT_EQ(copies("ByTrigger"), 0u);
  On<ObjectSpawner>("Spawners/ByTrigger").Spawn();
  EXPECT_EQ(copies("ByTrigger"), 0u) << "not by event";
  // Moving the player is what fires the trigger spawner; the steps after it give the world time to
  // notice him.
  player->OnTelePortProcess({8, 1.05f, 6});
  w.StepSeconds(0.3f);
  ASSERT_EQ(copies("ByTrigger"), 1u);
  EXPECT_EQ(On<ObjectSpawner>("Spawners/ByTrigger").Spawned()[0]->GetTransform().Position(), (Vec3{3, 2, 1}));

  ObjectSpawner& byEvent = On<ObjectSpawner>("Spawners/ByEvent");
  byEvent.Spawn();
  byEvent.Spawn();  // not once: every time
  EXPECT_FALSE(byEvent.isSpawned);
  int templates = 0;
  w->ForEachObject(false, [&](wm::GameObject& o) { templates += o.Name() == "Template"; return true; });
  // Two copies from the start, one from the trigger and one for each of the two events make five.
  // A copy from either refused Spawn call would raise the total.
  EXPECT_EQ(templates, 2 + 1 + 2);
}

TEST_F(Props, LightningIsOneSecondOfDarkThenADoubleFlashOfFiveTenthSteps) {
  // This world hides the fixture's own. Its 0.01 s frames are fine enough to sample between
  // changes of light that lie a tenth of a second apart.
  wm::test::TestWorld w{0.01f};
  wm::GameObject& a = w.Create("A");
  wm::GameObject& b = w.Create("B");
  auto& l1 = a.AddComponent<wm::Light>();
  auto& l2 = b.AddComponent<wm::Light>();
  l1.intensity = l2.intensity = 0.6f;  // as authored: lit until the first flash would flood the room
  auto& storm = w.Create("Storm").AddComponent<RandomOnOffLinght>();
  storm.lighting1 = &l1;
  storm.lighting2 = &l2;
  w.Step();
  struct Sample { float at; float one, two; };
  // Times after the first frame; each sample sits mid-step.
  const Sample samples[] = {{0.5f, 0, 0}, {1.05f, 1, 0}, {1.15f, 1, 3}, {1.25f, 0, 0}, {1.35f, 1, 0}, {1.45f, 1, 3}, {1.55f, 0, 0}, {2.3f, 0, 0}, {2.6f, 1, 3}};
  float now = 0;
  for (const Sample& s : samples) {
    // Sample times are absolute, so only the difference is stepped: from 0.5 to 1.05 the world
    // advances 0.55 s.
    w.StepSeconds(s.at - now);
    now = s.at;
    EXPECT_FLOAT_EQ(l1.intensity, s.one) << "at " << s.at;
    EXPECT_FLOAT_EQ(l2.intensity, s.two) << "at " << s.at;
  }
}

}  // namespace
}  // namespace world_test
