// Picking up, carrying, swapping and dropping the house's items, their carried behaviour and
// their records.
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "world/items/mandy_doll.hpp"
#include "world/items/music_box_item.hpp"
#include "world/items/snow_globe_item.hpp"
#include "world_house.hpp"

namespace world_test {
namespace {

using Items = WorldHouse;

// Takes one item through a whole carry. Picking up changes its parent, layer, collider, outline
// and physics, and dropping must undo each of these. Scale and turn are noted beforehand, so the
// values after the drop are compared with the real originals.
TEST_F(Items, APickUpHoldsTheItemAsCarriedAndADropPutsItBackUnderPhysics) {
  Load();
  ItemBase& hammer = Item("Hammer");
  wm::GameObject& model = *hammer.model.Get();
  const Vec3 scale = hammer.GetTransform().LocalScale();
  const Vec3 turn = hammer.GetTransform().LocalEulerAngles();
  UseOn("Loose/Hammer/Model");
  ASSERT_EQ(player->itemCarring.Get(), &hammer.GetGameObject());
  EXPECT_TRUE(hammer.isUsing);
  EXPECT_EQ(hammer.GetGameObject().Parent(), &Hold().GetGameObject());
  EXPECT_EQ(hammer.GetGameObject().Layer(), ItemBase::kHeldItemLayer);
  EXPECT_EQ(model.Layer(), ItemBase::kHeldItemLayer);
  EXPECT_FALSE(hammer.modelCollider->Enabled());
  EXPECT_FALSE(hammer.outLineModel->Enabled());
  EXPECT_TRUE(hammer.rigid->isKinematic);
  EXPECT_TRUE(Shown("DropButton"));
  w.Step(3);  // carried along: the hold pose is kept every frame
  // Local values are compared because the item is now a child of the hold point; its world
  // position moves with the player.
  EXPECT_LT(wm::Distance(hammer.GetTransform().LocalPosition(), hammer.configPositionModel), 1e-4f);
  EXPECT_LT(wm::Distance(hammer.GetTransform().LocalEulerAngles(), {300, 0, 0}), 1e-2f);

  player->DropItem();
  EXPECT_EQ(player->itemCarring.Get(), nullptr);
  EXPECT_FALSE(hammer.isUsing);
  // Back under the parent it came from, not left at the scene's root.
  EXPECT_EQ(hammer.GetGameObject().Parent(), &Obj("Loose"));
  EXPECT_LT(wm::Distance(hammer.GetTransform().Position(), DropPoint().Position()), 1e-3f);
  EXPECT_EQ(hammer.GetTransform().LocalScale(), scale);
  EXPECT_LT(wm::Distance(hammer.GetTransform().LocalEulerAngles(), turn), 1e-3f);
  EXPECT_EQ(model.Layer(), ItemBase::kWorldItemLayer);
  EXPECT_TRUE(hammer.modelCollider->Enabled());
  EXPECT_TRUE(hammer.outLineModel->Enabled());
  EXPECT_FALSE(hammer.rigid->isKinematic);
  EXPECT_FALSE(Shown("DropButton"));
  // Read before any frame runs, so the fall is measured from the drop point itself.
  const float dropped = hammer.GetTransform().Position().y;
  w.StepSeconds(1);
  EXPECT_LT(hammer.GetTransform().Position().y, dropped - 0.3f) << "it falls";
}

TEST_F(Items, AModelWithoutItsOwnOutlineIsGivenTheDefaultOne) {
  Load();
  wm::GameObject& bare = w.Create("Bare");
  wm::GameObject& model = w.Create("Model", &bare);
  model.AddComponent<wm::BoxCollider>();
  ItemBase& item = bare.AddComponent<ItemBase>();
  // Gives the new component a frame to set itself up before its outline is looked at.
  w.Step();
  ASSERT_TRUE(item.outLineModel.Get());
  // The outline belongs on the model child, not on the object that carries ItemBase.
  EXPECT_EQ(&item.outLineModel->GetGameObject(), &model);
  EXPECT_TRUE(item.outLineModel->IsShown());
  EXPECT_EQ(model.GetComponents<wm::Outline>().size(), 1u);
  EXPECT_EQ(Item("Hammer").model->GetComponents<wm::Outline>().size(), 1u) << "one of its own: no second";
}

TEST_F(Items, PickingUpWhileCarryingDropsTheOldItemFirst) {
  Load();
  // Declared before the subscriptions and so destroyed after them, because the handlers hold a
  // reference to this list.
  std::vector<std::string> order;
  wm::Subscriptions subs;
  subs.Add(ItemBase::OnDropItem, [&] { order.push_back("drop"); });
  subs.Add(ItemBase::OnPickUpItem, [&] { order.push_back("pick"); });
  UseOn("Loose/Wrench/Model");
  UseOn("Loose/Hammer/Model");
  // Wrench taken, wrench dropped, hammer taken. The drop has to come before the second pick-up, or
  // listeners would hear of two items in hand at once.
  EXPECT_EQ(order, (std::vector<std::string>{"pick", "drop", "pick"}));
  EXPECT_EQ(player->itemCarring.Get(), &Item("Hammer").GetGameObject());
  EXPECT_FALSE(Item("Wrench").isUsing);
  EXPECT_LT(wm::Distance(Item("Wrench").GetTransform().Position(), DropPoint().Position()), 1e-3f);

  // Without a hold point (the boss) nothing changes.
  EXPECT_EQ(Item("Wrench").Use(nullptr, nullptr, &boss->GetTransform()), nullptr);
  EXPECT_FALSE(Item("Wrench").isUsing);
}

TEST_F(Items, AZeroHoldTurnOrScaleMeansTheItemsOwnAndALitChildKeepsItsLayer) {
  Load();
  ItemBase& stick = Item("Stick");
  // A zero in the hold settings counts as not set and is replaced by the item's own value, here a
  // scale of 2 and a turn of 30 degrees. Taken literally, a zero scale would shrink the item to
  // nothing.
  EXPECT_EQ(stick.configScaleModel, (Vec3{2, 2, 2}));
  EXPECT_LT(wm::Distance(stick.configRotationModel, {0, 30, 0}), 1e-3f);  // zero: its own
  ItemBase& wrench = Item("Wrench");
  EXPECT_EQ(wrench.configScaleModel, (Vec3{1, 1, 1}));

  ItemBase& lighter = Item("Lighter");
  wm::GameObject& flame = Obj("Loose/Lighter/Model/Flame");
  // Noted before the pick-up, which moves the item and its model to the held layer. The flame
  // carries a light and has to be left out of that move, both on taking and on dropping.
  const int flameLayer = flame.Layer();
  EXPECT_FALSE(flame.GetComponent<wm::MeshRenderer>()->IsShown()) << "unlit while it lies";
  UseOn("Loose/Lighter/Model");
  EXPECT_EQ(lighter.model->Layer(), ItemBase::kHeldItemLayer);
  EXPECT_EQ(flame.Layer(), flameLayer);
  EXPECT_TRUE(flame.GetComponent<wm::Light>()->IsLit());
  EXPECT_TRUE(flame.GetComponent<wm::MeshRenderer>()->IsShown());
  EXPECT_EQ(Sounding("Lighter"), 1);
  player->DropItem();
  EXPECT_EQ(flame.Layer(), flameLayer);
  // Light and mesh are switched together, so a dropped lighter shows no flame and casts no light.
  EXPECT_FALSE(flame.GetComponent<wm::Light>()->IsLit());
  EXPECT_FALSE(flame.GetComponent<wm::MeshRenderer>()->IsShown());
}

TEST_F(Items, TheToysMakeTheirSoundsOnlyWhileCarried) {
  Load();
  // The rabbit: at once, then every 10 seconds, silent after the drop.
  UseOn("Loose/RabbitDoll/Model");
  EXPECT_EQ(Sounding("RabbitDoll"), 1);
  w.StepSeconds(10.1f);
  // At least one, not exactly one: the repeat at 10 seconds has just started, and the test leaves
  // open whether the first sound is still playing.
  EXPECT_GE(Sounding("RabbitDoll"), 1);
  player->DropItem();
  // Longer than the 10-second interval, so a repeat would fall due within it if the timer outlived
  // the drop.
  w.StepSeconds(12);
  EXPECT_EQ(Sounding("RabbitDoll"), 0);

  // The music box plays on its own source.
  MusicBoxItem& box = On<MusicBoxItem>("Loose/MusicBox");
  // Asserted, because the clip name is read through it below.
  ASSERT_TRUE(box.musicSound);
  UseOn("Loose/MusicBox/Model");
  EXPECT_TRUE(box.musicBoxAudioSource->isPlaying());
  EXPECT_EQ(box.musicBoxAudioSource->ClipName(), box.musicSound->clip);
  player->DropItem();
  EXPECT_FALSE(box.musicBoxAudioSource->isPlaying());

  // The doll: one of its sounds every cooldown while carried.
  UseOn("Loose/Doll/Model");
  w.StepSeconds(6.2f);
  // The three counts are added up because the test does not fix which sound comes; after 6.2
  // seconds exactly one must be playing.
  EXPECT_EQ(Sounding("DollLaugh") + Sounding("DollCry") + Sounding("DollSing"), 1);
  player->DropItem();
  w.StepSeconds(7);
  EXPECT_EQ(Sounding("DollLaugh") + Sounding("DollCry") + Sounding("DollSing"), 0);

  // A doll with no sounds is carried in silence.
  On<MandyDoll>("Loose/Doll").listSoundName.clear();
  UseOn("Loose/Doll/Model");
  // Runs past the moment when a sound would be due, where choosing from an empty list must do no
  // harm and leave the doll in hand.
  w.StepSeconds(7);
  EXPECT_TRUE(Item("Doll").isUsing);
}

// The globe checks what is in hand when it is used: nothing or the hammer is refused and leaves
// the hand as it was, while the wrench unlocks it and is then swapped out as in an ordinary
// pick-up.
TEST_F(Items, TheSnowGlobeNeedsTheWrenchInHandAndThenStaysOpen) {
  Load();
  SnowGlobeItem& globe = On<SnowGlobeItem>("Loose/SnowGlobe");
  UseOn("Loose/SnowGlobe/Model");
  EXPECT_EQ(player->itemCarring.Get(), nullptr);
  EXPECT_TRUE(globe.isLock);
  UseOn("Loose/Hammer/Model");
  UseOn("Loose/SnowGlobe/Model");
  EXPECT_EQ(player->itemCarring.Get(), &Item("Hammer").GetGameObject()) << "not with the hammer";

  UseOn("Loose/Wrench/Model");
  UseOn("Loose/SnowGlobe/Model");
  EXPECT_EQ(player->itemCarring.Get(), &globe.GetGameObject());
  EXPECT_FALSE(globe.isLock);
  EXPECT_FALSE(Item("Wrench").isUsing) << "the wrench is put down in the swap";
  EXPECT_EQ(Sounding("SnowGlobe"), 1);
  player->DropItem();
  UseOn("Loose/SnowGlobe/Model");  // unlocked: taken empty-handed
  EXPECT_EQ(player->itemCarring.Get(), &globe.GetGameObject());
}

TEST_F(Items, RecordsRoundTripAndAnItemWithoutOneIsGone) {
  Load();
  ItemBase& hammer = Item("Hammer");
  hammer.questID = 2;
  hammer.isShowHintActive = true;
  hammer.GetTransform().SetPosition({-6, 0.4f, -6});
  std::optional<SaveRecord> saved = hammer.OnSave();
  ASSERT_TRUE(saved);
  std::vector<std::string> names;
  for (auto& f : saved->Fields()) names.push_back(f.first);
  // Comparing the vectors checks the order of the fields as well as their names, so adding,
  // renaming or moving one fails here.
  EXPECT_EQ(names, (std::vector<std::string>{"position", "isKinematic", "questID", "isShowHintActive", "isCompleteQuest", "TimeActive"}));
  SnowGlobeItem& globe = On<SnowGlobeItem>("Loose/SnowGlobe");
  globe.isLock = false;
  globe.questID = 4;
  globe.isShowHintActive = true;  // its hint group is open: it must stay open after a continue
  std::optional<SaveRecord> globeSaved = globe.OnSave();
  ASSERT_TRUE(globeSaved);

  RecordSource source;
  // Holds a position only, to show what loading does when a field is absent.
  SaveRecord noKinematic;
  noKinematic.Set("position", Vec3{-3, 0.5f, -5});
  // Records are filed under ItemBase_ and the object's name, even for the snow globe, whose class
  // is a different one.
  source.records["ItemBase_Hammer"] = *saved;
  source.records["ItemBase_Wrench"] = noKinematic;
  source.records["ItemBase_SnowGlobe"] = *globeSaved;
  ISaveRecordSource::SetCurrent(&source);
  // Position and hint flag are moved away from the saved values first, so that only the record can
  // bring them back.
  hammer.GetTransform().SetPosition({0, 5, 0});
  hammer.isShowHintActive = false;
  hammer.OnLoad();
  EXPECT_LT(wm::Distance(hammer.GetTransform().Position(), {-6, 0.4f, -6}), 1e-4f);
  EXPECT_TRUE(hammer.rigid->isKinematic);
  EXPECT_TRUE(hammer.isShowHintActive);
  // Set to false beforehand, so a loader that took a missing flag for true would be noticed.
  Item("Wrench").rigid->SetKinematic(false);
  Item("Wrench").OnLoad();
  EXPECT_FALSE(Item("Wrench").rigid->isKinematic) << "no flag in the record: kept";
  globe.isLock = true;
  globe.isShowHintActive = false;
  globe.OnLoad();
  EXPECT_FALSE(globe.isLock);
  EXPECT_TRUE(globe.isShowHintActive);

  // Held as a reference that turns null on destruction, because the item itself must not be
  // touched after the step that removes it.
  wm::Ref<wm::GameObject> lighter(&Item("Lighter").GetGameObject());
  Item("Lighter").OnLoad();  // no record: used up before the save
  w.Step();
  EXPECT_EQ(lighter.Get(), nullptr);
}

}  // namespace
}  // namespace world_test
