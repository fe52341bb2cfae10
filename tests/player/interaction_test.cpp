// The interaction ray and what it drives: GameManager's buttons, item names, use and drop,
// hiding in a bed and getting out.
#include "player_scene.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "quests/quest_manager.hpp"

namespace player_test {
namespace {

using Interaction = PlayerScene;

// Room A's south wall holds a row of targets at eye height, 1.25 m ahead of a player
// standing at z = -3.5 facing south.
void FaceTarget(PlayerController& player, float x, wm::test::TestWorld& w) {
  player.OnTelePortProcess({x, 1.02f, -3.5f});
  w.Step(2);
}

TEST_F(Interaction, AimedTagChoosesTheActionButtonAndItsCaption) {
  w->GetSystem<wm::TermTable>().LoadText("Key\tENGLISH\nUse\tEN:Use\nGrab\tEN:Grab\nItemTestKey\tEN:ItemTestKey\n", "interaction.tsv");
  Load({-10, 0, -3.5f}, 180);
  struct Case {
    const char* target;
    float x;
    bool use, hide;
    const char* caption;  // of the use button, when shown
  };
  for (const Case& c : {Case{"Door", -10, true, false, "EN:Use"}, Case{"Item", -8, true, false, "EN:Grab"},
                        Case{"Interact", -6, true, false, "EN:Use"}, Case{"Closet", -4, true, false, "EN:Use"},
                        Case{"an untagged crate", -2, false, false, nullptr},
                        Case{"nothing in range", -7, false, false, nullptr}}) {
    SCOPED_TRACE(c.target);
    FaceTarget(*player, c.x, w);
    EXPECT_EQ(Shown("UseButton"), c.use);
    EXPECT_EQ(Shown("HideButton"), c.hide);
    if (c.caption) {
      EXPECT_EQ(Text("GameUI/GamePanel/UseButton/Caption"), c.caption);
    }
  }
}

// Only the nearest collider in the view counts: a pane in front hides a usable object behind
// it, and a usable object in front of a crate is the one aimed at.
TEST_F(Interaction, TheNearestColliderInViewIsAimedAtNotOneBehindIt) {
  Load({-10, 0, -3.5f}, 180);
  struct Case {
    const char* what;
    float x;          // the row's target faced
    const char* tag;  // of the object put half way to it
    bool use;
  } cases[] = {{"a bare pane in front of the item", -8, "Untagged", false},
               {"an item in front of the untagged crate", -2, "Item", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaceTarget(*player, c.x, w);
    const wm::Transform& eye = player->GetGameObject().GetComponentInChildren<wm::Camera>()->GetTransform();
    wm::GameObject& front = w.Create(std::string("Front") + c.tag);
    front.SetTag(c.tag);
    front.GetTransform().SetPosition(eye.Position() + eye.Forward() * 0.6f);
    front.AddComponent<wm::BoxCollider>().size = {0.5f, 0.5f, 0.05f};
    w.Step(2);
    EXPECT_EQ(player->InteractingObject(), &front);
    EXPECT_EQ(Shown("UseButton"), c.use);
    w->Destroy(&front);
    w.Step();
  }
}

TEST_F(Interaction, RayLooksPastThePlayersOwnCapsule) {
  Load({-5, 0, 0});
  Drag({0, -200});  // steeply down
  w.StepSeconds(1);
  ClickGame("CrouchButton");
  // The capsule shrinks at once and the view sinks after it: on the way down the ray
  // starts above the capsule's top, then inside it.
  for (int frame = 0; frame < 60; ++frame) {
    w.Step();
    ASSERT_NE(player->InteractingObject(), nullptr);
    ASSERT_EQ(player->InteractingObject()->Name(), "Floor") << "frame " << frame;
  }
}

TEST_F(Interaction, ItemNameShowsWhileAimedAtAndHidesOnAnUntaggedObject) {
  w->GetSystem<wm::TermTable>().LoadText("Key\tENGLISH\nUse\tEN:Use\nGrab\tEN:Grab\nItemTestKey\tEN:ItemTestKey\n", "interaction.tsv");
  Load({-8, 0, -3.5f}, 180);
  EXPECT_TRUE(Shown("ItemName"));
  EXPECT_EQ(Text("GameUI/GamePanel/ItemName"), "EN:ItemTestKey");
  FaceTarget(*player, -2, w);
  EXPECT_FALSE(Shown("ItemName"));
}

TEST_F(Interaction, UseHandsTheHoldPointAndBodyAndKeepsWhatTheTargetReturns) {
  Load({-8, 0, -3.5f}, 180);
  auto& item = Obj("House/Item").AddComponent<TestItem>();
  // The use activates the item's hint group through the quest manager.
  auto& quest = Obj("House/Item").AddComponent<QuestObject>();
  quest.questID = 4;
  auto hints = std::make_shared<HintsData>();
  hints->Data.push_back({.contents = {{.id = 4}}});
  Obj("House").AddComponent<QuestManager>().data = wm::Asset<HintsData>(hints, "test");

  ASSERT_TRUE(ClickGame("UseButton"));
  EXPECT_EQ(item.calls, (std::vector<std::string>{"use none HoldItemPoint PLAYER"}));
  EXPECT_EQ(player->itemCarring.Get(), &item.GetGameObject());
  EXPECT_TRUE(quest.isShowHintActive);

  // A target without IUse logs and leaves the carried item alone.
  FaceTarget(*player, -10, w);
  wm::LogCapture log;
  ASSERT_TRUE(ClickGame("UseButton"));
  EXPECT_TRUE(log.Contains("has nothing to use"));
  EXPECT_EQ(player->itemCarring.Get(), &item.GetGameObject());

  player->DropItem();
  EXPECT_EQ(item.calls.back(), "drop DropItemPoint");
  EXPECT_EQ(player->itemCarring.Get(), nullptr);
  player->DropItem();  // nothing carried: nothing happens
  EXPECT_EQ(item.calls.size(), 2u);
}

class HideInBed : public PlayerScene {
 protected:
  // In front of the bed (mattress 0.9..1.2 m, z 3.9..6.1), looking 30° down at it.
  void AimAtBed() {
    Load({-9, 0, 2.5f}, 0);
    Drag({0, -60});
    w.StepSeconds(1.5f);
    ASSERT_TRUE(player->InteractingObject());
    ASSERT_EQ(player->InteractingObject()->Name(), "Bed");
  }
};

TEST_F(HideInBed, HidingMovesTheBodyUnderTheBedAndLeavesTheChaseMarkerBehind) {
  AimAtBed();
  EXPECT_TRUE(Shown("HideButton"));
  EXPECT_FALSE(Shown("UseButton"));
  const Vec3 stood = Body().Position();
  const float cameraY = Camera().Position().y;
  wm::GameObject* marker = player->TargetPlayer();
  const float markerBelow = stood.y - marker->GetTransform().Position().y;

  ASSERT_TRUE(ClickGame("HideButton"));
  EXPECT_TRUE(player->isHiding);
  EXPECT_FALSE(Capsule().Enabled());
  const float hideY = 1.12f;  // the hide point
  EXPECT_NEAR(Body().Position().x, -9, 1e-4f);
  EXPECT_NEAR(Body().Position().z, 5, 1e-4f);
  EXPECT_NEAR(Body().Position().y, hideY - (cameraY - hideY), 1e-4f);
  EXPECT_NEAR(Body().LocalEulerAngles().y, 180, 0.5f);  // turned round
  EXPECT_EQ(marker->Parent(), nullptr);
  EXPECT_NEAR(Distance(marker->GetTransform().Position(), stood - Vec3{0, markerBelow, 0}), 0, 1e-4f);
  EXPECT_TRUE(Shown("GetOutButton"));
  EXPECT_FALSE(Shown("HideButton"));
  EXPECT_FALSE(Shown("CrouchButton"));

  // Hidden, the look field turns the body in place; nothing walks.
  const Vec3 hidden = Body().Position();
  Drag({90, 0});
  Walk({0, 1}, 2);
  EXPECT_NEAR(Body().LocalEulerAngles().y, 225, 1);
  EXPECT_NEAR(Distance(Body().Position(), hidden), 0, 1e-4f);
  EXPECT_NEAR(Distance(marker->GetTransform().Position(), stood - Vec3{0, markerBelow, 0}), 0, 1e-4f);

  ASSERT_TRUE(ClickGame("GetOutButton"));
  EXPECT_FALSE(player->isHiding);
  EXPECT_TRUE(Capsule().Enabled());
  EXPECT_NEAR(Distance(Body().Position(), stood), 0, 1e-4f);
  EXPECT_EQ(marker->Parent(), &player->GetGameObject());
  EXPECT_TRUE(Shown("CrouchButton"));
  EXPECT_FALSE(Shown("GetOutButton"));
  Walk({0, -1}, 0.5f);  // walks again
  EXPECT_GT(Distance(Body().Position(), stood), 0.5f);
}

TEST_F(HideInBed, CrouchedPlayerCannotHideAndTheButtonsStay) {
  AimAtBed();
  ClickGame("CrouchButton");
  w.Step();
  ASSERT_TRUE(ClickGame("HideButton"));
  EXPECT_FALSE(player->isHiding);
  EXPECT_TRUE(Capsule().Enabled());
  EXPECT_TRUE(Shown("StandButton"));
  EXPECT_FALSE(Shown("GetOutButton"));
}

TEST_F(HideInBed, HidingNeedsABedAndGettingOutNeedsToBeHidden) {
  Load({-10, 0, -3.5f}, 180);  // aiming at the door
  const Vec3 stood = Body().Position();
  player->HideInBed();  // the door is aimed at, not a bed
  EXPECT_FALSE(player->isHiding);
  player->GetOutBed();
  EXPECT_NEAR(Distance(Body().Position(), stood), 0, 1e-4f);
  EXPECT_TRUE(Capsule().Enabled());
}

}  // namespace
}  // namespace player_test
