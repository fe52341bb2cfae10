// Letting go of an item in the real house: pressed against any wall, on either side, the item
// lands on the player's side (the drop point reaches further than the body's half width and a
// wall's thickness, so an item dropped straight there would pass into the next room), and an
// item pushed into a wall stays on its side too.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/io/preferences.hpp"
#include "platform/io/resources.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/physics/components/physics.hpp"
#include "platform/physics/components/rigidbody.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/player_controller.hpp"
#include "support/test_world.hpp"
#include "world/items/item_base.hpp"

namespace player_test {
namespace {

constexpr float kBodyRadius = 0.4f;   // the player's capsule
constexpr float kPivotHeight = 1.0f;  // its centre above the feet

struct Wall {
  std::string name;
  wm::Vec3 centre, size;
};

void CollectWalls(const wm::GameObject& o, std::vector<Wall>& out) {
  static const std::regex name("Wall[0-9]+");
  if (std::regex_match(o.Name(), name))
    if (const auto* box = o.GetComponent<wm::BoxCollider>(); box && box->size.y >= 2.0f)  // not a lintel or a step's face
      out.push_back({o.Path(), o.GetTransform().Position(), box->size});
  for (const auto& child : o.Children()) CollectWalls(*child, out);
}

// The body can stand here: a floor under its feet and nothing in its capsule.
bool Standable(const wm::GameObject& player, wm::Vec3 pivot) {
  wm::Physics::RaycastHit floor;
  if (!wm::Physics::Raycast(pivot, {0, -1, 0}, kPivotHeight + 0.3f, wm::kAllLayers, floor) ||
      !floor.collider->GetGameObject().CompareTag("Floor"))
    return false;
  std::vector<wm::Collider*> inside;
  wm::Physics::OverlapSphere(pivot + wm::Vec3{0, 0.3f, 0}, kBodyRadius - 0.01f, wm::kAllLayers, inside);
  for (wm::Collider* c : inside)
    if (&c->GetGameObject() != &player && !c->GetGameObject().IsDescendantOf(player)) return false;
  return true;
}

TEST(Drop, AnItemLetGoAgainstAnyWallOfTheHouseLandsOnThePlayersSide) {
  wm::PreferenceStore prefs("");
  wm::Preferences::Install(&prefs);
  prefs.SetInt("GameMode", 1);
  prefs.SetInt("IsInitForFirstGame", 1);
  wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
  {
    wm::test::TestWorld w(1.0f / 30);
    auto& scenes = w->GetSystem<wm::SceneManager>();
    scenes.SetDeterministic(true);
    scenes.LoadScene("GamePlay");
    w.Step(5);
    PlayerController* player = PlayerController::Instance.Get();
    ASSERT_NE(player, nullptr);
    wm::GameObject& body = player->GetGameObject();
    wm::GameObject* hold = body.Find("CameraPivot/MainCamera/HoldItemPoint");
    ItemBase* item = nullptr;
    for (ItemBase* i : w->FindObjectsOfType<ItemBase>(true))
      if (i->GetGameObject().Name() == "Hammer") item = i;
    ASSERT_TRUE(hold && item);
    item->GetGameObject().SetActive(true);

    std::vector<Wall> walls;
    for (const auto& root : w->ActiveScene()->Roots()) CollectWalls(*root, walls);
    ASSERT_GT(walls.size(), 30u);
    int drops = 0;
    for (const Wall& wall : walls)
      for (float side : {1.0f, -1.0f}) {
        const bool alongX = wall.size.x > wall.size.z;  // the wall runs along x: its faces look along z
        const float half = (alongX ? wall.size.z : wall.size.x) / 2;
        const wm::Vec3 normal = alongX ? wm::Vec3{0, 0, side} : wm::Vec3{side, 0, 0};
        const float floorY = wall.centre.y - wall.size.y / 2;
        // Pressed against the middle of this face.
        wm::Vec3 pivot = wall.centre + normal * (half + kBodyRadius + 0.02f);
        pivot.y = floorY + kPivotHeight + 0.02f;
        if (!Standable(body, pivot)) continue;  // outside the house, or in furniture
        SCOPED_TRACE(wall.name + (side > 0 ? " +" : " -"));
        player->itemCarring = item->Use(nullptr, &hold->GetTransform(), nullptr);
        ASSERT_EQ(player->itemCarring.Get(), &item->GetGameObject());
        player->OnTelePortProcess(pivot);
        body.GetTransform().SetLocalEulerAngles({0, std::atan2(-normal.x, -normal.z) * 180 / 3.14159265f, 0});
        player->DropItem();
        w.StepSeconds(1.5f);
        ++drops;
        const wm::Vec3 at = item->GetTransform().Position();
        EXPECT_GT(wm::Dot(at - wall.centre, normal), half) << "the item went into or through the wall";
        EXPECT_GT(at.y, floorY - 0.3f) << "the item fell through the floor";

        // Lying at the wall and pushed into it, as a walking body pushes what it walks into
        // (at three times the speed a walking body pushes with): it stays on this side.
        player->OnTelePortProcess(pivot + normal * 1.5f);
        item->GetTransform().SetPosition(wall.centre + normal * (half + 0.3f) + wm::Vec3{0, floorY + 0.3f - wall.centre.y, 0});
        for (int frame = 0; frame < 30; ++frame) {
          if (wm::Rigidbody* body = item->GetGameObject().GetComponent<wm::Rigidbody>()) body->SetVelocity(normal * -6.0f);
          w.Step();
        }
        w.StepSeconds(1.0f);
        const wm::Vec3 pushed = item->GetTransform().Position();
        EXPECT_GT(wm::Dot(pushed - wall.centre, normal), half) << "a push put the item into or through the wall";
        EXPECT_GT(pushed.y, floorY - 0.3f) << "a push put the item through the floor";
      }
    EXPECT_GT(drops, 40);
  }
  wm::Preferences::Install(nullptr);
  wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Auto);
  wm::Resources::ClearCache();
}

}  // namespace
}  // namespace player_test
