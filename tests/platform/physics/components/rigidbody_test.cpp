// Bodies move their objects; objects written by game code move their bodies.
#include "physics_scene.hpp"

namespace wm::test {
namespace {

using Bodies = PhysicsScene;

TEST_F(Bodies, DynamicBoxFallsOntoTheFloorAndItsObjectRestsThere) {
  AddFloor();
  GameObject& box = AddBox("Box", {0, 3, 0}, {1, 1, 1}, true);
  w.Step(10);
  EXPECT_LT(Y(box), 3.0f);
  EXPECT_LT(box.GetComponent<Rigidbody>()->velocity().y, 0.0f);
  w.StepSeconds(3);
  EXPECT_NEAR(Y(box), 0.5f, 0.05f);
}

TEST_F(Bodies, WritingTheTransformTeleportsADynamicBody) {
  AddFloor();
  GameObject& box = AddBox("Box", {0, 0.5f, 0}, {1, 1, 1}, true);
  w.StepSeconds(0.5f);
  box.GetTransform().SetPosition({5, 4, 0});
  w.Step();
  EXPECT_NEAR(box.GetTransform().Position().x, 5.0f, 1e-3f);
  EXPECT_GT(Y(box), 3.9f);
  w.StepSeconds(3);
  EXPECT_NEAR(box.GetTransform().Position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(Y(box), 0.5f, 0.05f);  // and it fell from there
}

TEST_F(Bodies, KinematicBodyStaysUntilHandedToTheSimulationWhereItStands) {
  AddFloor();
  GameObject& box = AddBox("Box", {0, 2, 0}, {1, 1, 1}, true);
  auto* rb = box.GetComponent<Rigidbody>();
  rb->SetKinematic(true);
  w.StepSeconds(1);
  EXPECT_FLOAT_EQ(Y(box), 2.0f);
  box.GetTransform().SetPosition({1, 3, 0});  // carried somewhere, then let go in the same frame
  rb->SetKinematic(false);
  w.Step();
  EXPECT_NEAR(box.GetTransform().Position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(Y(box), 3.0f, 0.05f);
  w.StepSeconds(3);
  EXPECT_NEAR(Y(box), 0.5f, 0.05f);
}

TEST_F(Bodies, ChildCollidersRideTheNearestAncestorsBody) {
  AddFloor();
  GameObject& crate = w.Create("Crate");
  crate.GetTransform().SetPosition({0, 3, 0});
  crate.AddComponent<Rigidbody>();
  GameObject& lid = AddBox("Lid", {0, 3, 0}, {1, 1, 1}, false, &crate);
  EXPECT_EQ(lid.GetComponent<BoxCollider>()->attachedRigidbody(), crate.GetComponent<Rigidbody>());
  w.StepSeconds(3);
  EXPECT_NEAR(Y(crate), 0.5f, 0.05f);  // held up by the child's box
  EXPECT_NEAR(Y(lid), 0.5f, 0.05f);
}

TEST_F(Bodies, ColliderAddedBeforeItsRigidbodyMovesOntoTheBody) {
  AddFloor();
  GameObject& box = AddBox("Box", {0, 3, 0}, {1, 1, 1});  // collider first: static for now
  box.AddComponent<Rigidbody>();
  w.StepSeconds(3);
  EXPECT_NEAR(Y(box), 0.5f, 0.05f);
  // Without the body the collider is static geometry where the object stands.
  box.GetComponent<Rigidbody>()->SetEnabled(false);
  EXPECT_EQ(box.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  GameObject& falling = AddBox("Falling", {0, 3, 0}, {1, 1, 1}, true);
  w.StepSeconds(3);
  EXPECT_NEAR(Y(falling), 1.5f, 0.05f);
}

TEST_F(Bodies, MovingAStaticColliderMovesItsBody) {
  GameObject& shelf = AddBox("Shelf", {0, -10, 0}, {4, 1, 4});
  GameObject& box = AddBox("Box", {0, 3, 0}, {1, 1, 1}, true);
  w.Step();
  shelf.GetTransform().SetPosition({0, 1, 0});
  w.StepSeconds(3);
  EXPECT_NEAR(Y(box), 2.0f, 0.05f);
}

}  // namespace
}  // namespace wm::test
