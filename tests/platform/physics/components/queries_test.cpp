// Ray casts and overlaps answer in colliders.
#include <array>

#include "physics_scene.hpp"
#include "platform/physics/components/physics.hpp"
#include "platform/physics/components/sphere_collider.hpp"

namespace wm::test {
namespace {

// Casts rays and tests spheres against three boxes lined up along z, and checks which colliders
// come back under different layer masks and trigger settings. Every ray starts at the origin and
// points along +z, so it meets the trigger first, then the near wall, then the far one. Tests that
// switch colliders off or add new ones query again without a step between.
class Queries : public PhysicsScene {
 protected:
  // Along +z: a wall at 5 on layer 3, a trigger at 3, a wall at 8 on layer 0.
  void SetUp() override {
    near = &AddBox("Near", {0, 0, 5}, {2, 2, 0.5f});
    near->SetLayer(3);
    AddBox("Ghost", {0, 0, 3}, {2, 2, 0.5f}).GetComponent<BoxCollider>()->isTrigger = true;
    far = &AddBox("Far", {0, 0, 8}, {2, 2, 0.5f});
    w.Step();
  }
  GameObject* near = nullptr;
  GameObject* far = nullptr;
};

TEST_F(Queries, RaycastReturnsTheColliderItHit) {
  struct Case {
    LayerMask mask;
    QueryTriggers triggers;
    const char* expected;  // null: no hit
    float distance;
  };
  // Each box is 0.5 m deep, so its front face lies 0.25 m before its centre: 5 - 0.25 = 4.75 for
  // the near wall. The third mask leaves out layer 3 and the ray passes through that wall to the
  // far one at 7.75. Nothing is on layer 5.
  for (const Case& c : {Case{kAllLayers, QueryTriggers::Ignore, "Near", 4.75f},
                        Case{kAllLayers, QueryTriggers::Collide, "Ghost", 2.75f},
                        Case{~LayerBit(3), QueryTriggers::Ignore, "Far", 7.75f},
                        Case{LayerBit(5), QueryTriggers::Ignore, nullptr, 0}}) {
    SCOPED_TRACE(c.expected ? c.expected : "none");
    Physics::RaycastHit hit;
    bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, c.mask, hit, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->GetGameObject().Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  }
}

TEST_F(Queries, ARemovedColliderIsNotFound) {
  near->GetComponent<BoxCollider>()->SetEnabled(false);
  Physics::RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Far");
  // The object goes off before its collider is enabled again: enabling a collider on an inactive
  // object must not bring it back into queries.
  near->SetActive(false);
  near->GetComponent<BoxCollider>()->SetEnabled(true);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Far");
}

TEST_F(Queries, RaycastAllFillsTheCallersArrayNearestFirst) {
  std::array<Physics::RaycastHit, 8> hits;
  int n = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, hits, QueryTriggers::Collide);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "Ghost");
  EXPECT_EQ(hits[1].collider->GetGameObject().Name(), "Near");
  EXPECT_EQ(hits[2].collider->GetGameObject().Name(), "Far");
  std::array<Physics::RaycastHit, 1> one;
  // Two walls lie on the ray but the array holds one, so the nearest must be kept, whatever order
  // they are found in. Left at its default, the trigger option skips Ghost.
  ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, one), 1);
  EXPECT_EQ(one[0].collider->GetGameObject().Name(), "Near");
}

TEST_F(Queries, OverlapSphereListsCollidersInAStableOrder) {
  // More than the first scratch buffer holds, so it has to grow.
  std::vector<GameObject*> crowd;
  // The centres run from x = 20 to 20.99, all within 2 m of the query point at 20.5 and far from
  // the three boxes.
  for (int i = 0; i < 100; ++i) {
    GameObject& o = w.Create("Pebble" + std::to_string(i));
    o.GetTransform().SetPosition({20 + 0.01f * i, 0, 0});
    o.AddComponent<SphereCollider>().radius = 0.1f;
    crowd.push_back(&o);
  }
  std::vector<Collider*> out;
  ASSERT_EQ(Physics::OverlapSphere({20.5f, 0, 0}, 2, kAllLayers, out), 100);
  std::vector<Collider*> again;
  Physics::OverlapSphere({20.5f, 0, 0}, 2, kAllLayers, again);
  EXPECT_EQ(out, again);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.5f, kAllLayers, out), 0);  // only the trigger
  // The sphere spans z from 2.5 to 3.5 and so reaches only Ghost. The vector is reused from the
  // earlier queries, and finding Ghost at index 0 shows that results replace old contents.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.5f, kAllLayers, out, QueryTriggers::Collide), 1);
  EXPECT_EQ(out[0]->GetGameObject().Name(), "Ghost");
}

}  // namespace
}  // namespace wm::test
