// The capsule controller moves its object and slides along what blocks it.
#include "physics_scene.hpp"
#include "platform/physics/components/character_controller.hpp"
#include "platform/physics/components/physics.hpp"

namespace wm::test {
namespace {

class Controller : public PhysicsScene {
 protected:
  void SetUp() override {
    AddFloor();
    // A wall along x at z = 2 (its face at z = 1.5).
    AddBox("Wall", {0, 1, 2}, {20, 2, 1});
    player = &w.Create("Player");
    player->GetTransform().SetPosition({0, 0.05f, 0});
    cc = &player->AddComponent<CharacterController>();
    cc->height = 1.8f;
    cc->radius = 0.4f;
    cc->center = {0, 0.9f, 0};
  }
  Vec3 Position() const { return player->GetTransform().Position(); }

  GameObject* player = nullptr;
  CharacterController* cc = nullptr;
};

TEST_F(Controller, SlidesAlongAWall) {
  w.Step();
  for (int i = 0; i < 50; ++i) cc->Move(Vec3{1, 0, 1}.Normalized() * 0.1f + Vec3{0, -0.05f, 0});
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_LT(Position().z, 1.5f - 0.4f + 0.05f);  // held off the wall by its radius
  EXPECT_GT(Position().z, 1.0f);
  EXPECT_GT(Position().x, 3.0f);  // and kept going along it
  EXPECT_TRUE(cc->collisionFlags().below);
}

TEST_F(Controller, WritingThePositionTeleportsIt) {
  player->GetTransform().SetPosition({5, 0.05f, -3});
  cc->Move({0, -0.1f, 0});
  EXPECT_NEAR(Position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(Position().z, -3.0f, 1e-3f);
}

TEST_F(Controller, DisabledItNeitherMovesNorBlocks) {
  cc->SetEnabled(false);
  EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags{});
  EXPECT_FLOAT_EQ(Position().x, 0.0f);
  EXPECT_FALSE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, 5));
  cc->SetEnabled(true);
  Physics::RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, 5, kAllLayers, hit));
  EXPECT_EQ(hit.collider, cc);
}

TEST_F(Controller, HeightAndCenterChangesApplyAtOnce) {
  // A ceiling slab 1.5 m above the floor: standing up under it is blocked.
  AddBox("Ceiling", {3, 2.0f, 0}, {2, 1, 2});
  cc->SetHeight(1.0f);
  cc->SetCenter({0, 0.5f, 0});
  for (int i = 0; i < 30; ++i) cc->Move({0.1f, -0.05f, 0});
  EXPECT_GT(Position().x, 2.5f);  // crouched, it walked under
  cc->height = 1.8f;  // a direct write applies at the next move
  cc->center = {0, 0.9f, 0};
  player->GetTransform().SetPosition({-2, 0.05f, 0});
  for (int i = 0; i < 30; ++i) cc->Move({0.1f, -0.05f, 0});
  EXPECT_LT(Position().x, 2.0f - 0.4f + 0.05f);  // standing, the slab stops it
}

}  // namespace
}  // namespace wm::test
