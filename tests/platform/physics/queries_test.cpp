// Ray casts and sphere overlaps: masks, triggers, exclusions, ordering.
#include "physics_fixture.hpp"

namespace wm::test {
namespace {

class Queries : public PhysicsFixture {
 protected:
  // Along +x: a layer-1 box at x=2, a trigger at x=4, a layer-2 box at x=6.
  void SetUp() override {
    // User values 1, 2 and 3 follow the order along +x, which lets the tests name a hit by its
    // user value. No collider uses 0, so the ray cast table can take 0 to mean a miss.
    near = AddBox({2, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Static, 1, 1);
    BodyId t = world.CreateBody({.position = {4, 0, 0}});
    // No layer is given here; the cases below reach this trigger through LayerBit(0).
    world.CreateCollider(t, {.shape = Box{{0.5f, 0.5f, 0.5f}}, .isTrigger = true, .user = 2});
    far = AddBox({6, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Static, 2, 3);
  }
  BodyId near, far;
};

TEST_F(Queries, RaycastFindsTheClosestAllowedHit) {
  struct Case {
    QueryFilter filter;
    uint64_t user;  // 0: no hit
    float distance;
  };
  // Expected distances are the box centre minus its half extent: 2 - 0.5 = 1.5, 4 - 0.5 = 3.5 and
  // 6 - 0.5 = 5.5. The third case finds nothing because the only collider on layer 0 is the
  // trigger, which a filter skips unless it asks for Collide. Ignoring the near body gives 5.5
  // rather than 3.5 for the same reason.
  const Case cases[] = {
      {{}, 1, 1.5f},
      {{.layers = LayerBit(2)}, 3, 5.5f},
      {{.layers = LayerBit(0)}, 0, 0},
      {{.layers = LayerBit(0), .triggers = QueryTriggers::Collide}, 2, 3.5f},
      {{.ignoreBody = near}, 3, 5.5f},
  };
  for (const Case& c : cases) {
    // The direction has length 2 on purpose: distances must still come out in world units, 1.5 and
    // not 0.75, so the cast may not scale them by the vector's length.
    auto hit = world.Raycast({0, 0, 0}, {2, 0, 0}, 10, c.filter);
    if (c.user == 0) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit) << c.user;
    EXPECT_EQ(hit->user, c.user);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along +x, so the hit point's x equals the distance,
    // and the face that was struck looks back along -x.
    EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(world.ColliderUser(hit->collider), c.user);
  }
  // The first face is at 1.5, so a reach of 1.4 ends just before it.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 1.4f));  // too short
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 10));    // no direction
}

TEST_F(Queries, RaycastAllIsNearestFirstAndKeepsTheNearestWhenFull) {
  RaycastHit hits[8];
  ASSERT_EQ(world.RaycastAll({0, 0, 0}, {1, 0, 0}, 10, hits, {.triggers = QueryTriggers::Collide}), 3);
  EXPECT_EQ(hits[0].user, 1u);
  EXPECT_EQ(hits[1].user, 2u);
  EXPECT_EQ(hits[2].user, 3u);
  EXPECT_EQ(hits[0].body, near);

  // Cast from the far end: the two nearest of three, in order.
  RaycastHit two[2];
  // Seen from x = 8 the faces lie at 6.5, 4.5 and 2.5, so the distances are 1.5, 3.5 and 5.5. With
  // room for two, the hit at 5.5 must be the one dropped, and the return value is the number
  // written, not the number found.
  ASSERT_EQ(world.RaycastAll({8, 0, 0}, {-1, 0, 0}, 10, two, {.triggers = QueryTriggers::Collide}), 2);
  EXPECT_EQ(two[0].user, 3u);
  EXPECT_EQ(two[1].user, 2u);
  EXPECT_EQ(world.RaycastAll({8, 0, 0}, {-1, 0, 0}, 10, two), 2);  // trigger skipped
  EXPECT_EQ(two[1].user, 1u);
}

TEST_F(Queries, CompoundBodyFiltersEachColliderByItsOwnLayer) {
  // A door frame: layer-4 post in front, layer-5 panel behind, one body.
  BodyId door = world.CreateBody({.position = {0, 0, 5}});
  world.CreateCollider(door, {.shape = Box{{0.1f, 1, 0.1f}}, .center = {0, 0, -0.5f}, .layer = 4, .user = 40});
  world.CreateCollider(door, {.shape = Box{{1, 1, 0.1f}}, .center = {0, 0, 0.5f}, .layer = 5, .user = 50});
  // The post spans z 4.4 to 4.6 and the panel 5.4 to 5.6. The ray passes through the post first,
  // so reaching 5.4 shows that the mask is tested per collider and that a rejected one does not
  // hide its siblings on the same body.
  auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 10, {.layers = LayerBit(5)});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->user, 50u);
  EXPECT_EQ(hit->body, door);
  EXPECT_NEAR(hit->distance, 5.4f, 1e-3f);
  hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->user, 40u);

  OverlapHit hits[4];
  // The sphere covers x from 0.3 to 0.9 and z from 5.2 to 5.8, while the post ends at x = 0.1 and
  // z = 4.6. Both colliders share a body, so a test per body would not tell them apart.
  ASSERT_EQ(world.OverlapSphere({0.6f, 0, 5.5f}, 0.3f, hits), 1);  // the panel's end only
  EXPECT_EQ(hits[0].user, 50u);
  // This sphere reaches post and panel alike; the mask alone brings the count down to one.
  EXPECT_EQ(world.OverlapSphere({0, 0, 5}, 1.0f, hits, {.layers = LayerBit(4)}), 1);
}

TEST_F(Queries, OverlapSphereIsExactAndOrderedByCollider) {
  // Created far side first, so slot order differs from distance order.
  std::vector<BodyId> boxes;
  for (float z : {3.0f, 1.0f, 2.0f})
    boxes.push_back(AddBox({0, 0, z}, {0.25f, 0.25f, 0.25f}, BodyType::Dynamic, 3, uint64_t(z * 10)));
  // The box's nearest corner is (2.2, 2.2, 0), about 3.11 from the origin and so outside the
  // radius of 3, though the sphere's bounding box reaches it. An overlap test on bounds alone
  // would report it.
  BodyId corner = AddBox({2.7f, 2.7f, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Static, 3);  // bounds touch only

  OverlapHit hits[8];
  int n = world.OverlapSphere({0, 0, 0}, 3.0f, hits, {.layers = LayerBit(3)});
  ASSERT_EQ(n, 3);
  for (int i = 0; i < n; ++i) {
    // Hits follow creation order here, z = 3, 1, 2, because results are sorted by collider id and
    // not by distance. That is why user 10, the closest box, comes second.
    EXPECT_EQ(hits[i].body, boxes[i]);
    if (i > 0) {
      EXPECT_TRUE(hits[i - 1].collider < hits[i].collider);
    }
  }
  EXPECT_EQ(hits[1].user, 10u);
  for (const OverlapHit& h : std::span(hits, n)) EXPECT_NE(h.body, corner);

  OverlapHit one[1];
  // With room for one, the lowest id is kept even though that box, at z = 3, is the farthest of
  // the three.
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 3.0f, one, {.layers = LayerBit(3)}), 1);
  EXPECT_EQ(one[0].body, boxes[0]);
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 3.0f, hits, {.layers = LayerBit(3), .ignoreBody = boxes[1]}), 2);

  // Triggers only when asked.
  EXPECT_EQ(world.OverlapSphere({4, 0, 0}, 0.6f, hits), 0);
  // The sphere spans x 3.4 to 4.6, clear of the solid boxes that end at 2.5 and start at 5.5, so
  // the trigger is the sole candidate.
  EXPECT_EQ(world.OverlapSphere({4, 0, 0}, 0.6f, hits, {.triggers = QueryTriggers::Collide}), 1);
}

TEST_F(Queries, OverlapSphereOrdersManyCollidersIncludingReusedSlots) {
  // 200 small boxes in a row along x, then every seventh one replaced: the new ones take the
  // freed slots under new generations.
  std::vector<ColliderId> boxes;
  for (int i = 0; i < 200; ++i) {
    AddBox({0.5f * i, 0, 20}, {0.1f, 0.1f, 0.1f}, BodyType::Static, 3, uint64_t(i));
    boxes.push_back(lastCollider);
  }
  for (int i = 0; i < 200; i += 7) {
    // The body has to be looked up before it is destroyed, and the entry in boxes is replaced
    // straight after, since the old id no longer names a live collider. Indices 0, 7, ... 196 make
    // 29 replacements.
    world.DestroyBody(world.ColliderBody(boxes[i]));
    AddBox({0.5f * i, 0, 20}, {0.1f, 0.1f, 0.1f}, BodyType::Static, 3, uint64_t(1000 + i));
    boxes[i] = lastCollider;
  }
  std::vector<ColliderId> expected = boxes;
  // After the replacements, position in the row no longer implies id order, so the expected list
  // is sorted with the same operator the query's order is held to.
  std::sort(expected.begin(), expected.end());

  std::vector<OverlapHit> hits(256);
  // The row runs from x = 0 to 99.5 and the sphere covers -10 to 110 at its middle, so all 200
  // boxes are inside. It also reaches the three colliders from SetUp, which the layer 3 mask keeps
  // out.
  ASSERT_EQ(world.OverlapSphere({50, 0, 20}, 60, hits, {.layers = LayerBit(3)}), 200);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(hits[i].collider, expected[i]);
    EXPECT_EQ(hits[i].body, world.ColliderBody(expected[i]));
    EXPECT_EQ(hits[i].user, world.ColliderUser(expected[i]));
  }
  // Too many to fit: the lowest ids. The next query starts clean.
  std::span<OverlapHit> few(hits.data(), 70);
  ASSERT_EQ(world.OverlapSphere({50, 0, 20}, 60, few, {.layers = LayerBit(3)}), 70);
  EXPECT_TRUE(std::equal(few.begin(), few.end(), expected.begin(),
                         [](const OverlapHit& h, ColliderId id) { return h.collider == id; }));
  // Box 0 was replaced and box 150 was not, so both a reused and an original slot are looked up.
  // Neighbours stand 0.5 apart with half size 0.1, so the next face is 0.4 away, beyond the radius
  // of 0.3.
  for (int i : {0, 150}) {
    ASSERT_EQ(world.OverlapSphere({0.5f * i, 0, 20}, 0.3f, hits, {.layers = LayerBit(3)}), 1);
    EXPECT_EQ(hits[0].collider, boxes[i]);
  }
}

TEST_F(Queries, TriangleMeshesAreHitAndBadMeshesRefused) {
  const Vec3 quad[] = {{-1, 0, 9}, {1, 0, 9}, {1, 0, 11}, {-1, 0, 11}};
  // Both triangles are wound so that their edges' cross product points to +Y, towards the ray that
  // comes down from y = 2.
  const uint32_t indices[] = {0, 2, 1, 0, 3, 2};
  BodyId level = world.CreateBody({});
  ColliderId mesh = world.CreateCollider(level, {.shape = TriangleMesh{quad, indices}, .user = 70});
  ASSERT_TRUE(mesh);
  auto hit = world.Raycast({0, 2, 10}, {0, -1, 0}, 5);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, mesh);
  EXPECT_NEAR(hit->distance, 2.0f, 1e-3f);
  OverlapHit hits[4];
  ASSERT_EQ(world.OverlapSphere({0, 0.3f, 10}, 0.4f, hits), 1);
  EXPECT_EQ(hits[0].user, 70u);
  // The mesh lies at y = 0, so a radius of 0.4 touches it from a height of 0.3 but not from 0.5.
  EXPECT_EQ(world.OverlapSphere({0, 0.5f, 10}, 0.4f, hits), 0);

  // The quad has four vertices, so 3 is the last valid index and 4 is the first one out of range.
  // A refused mesh, this one or the one without indices, yields an id that tests false.
  const uint32_t pastTheEnd[] = {0, 1, 4};
  EXPECT_FALSE(world.CreateCollider(level, {.shape = TriangleMesh{quad, pastTheEnd}}));
  EXPECT_FALSE(world.CreateCollider(level, {.shape = TriangleMesh{quad, {}}}));
}

TEST_F(Queries, ControllerCanBeHitOrLeftOut) {
  ControllerId player = world.CreateController({.position = {0, 0, 3}, .radius = 0.4f, .layer = 6, .user = 60});
  auto hit = world.Raycast({0, 0, 1}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, world.ControllerCollider(player));
  EXPECT_EQ(hit->user, 60u);
  // A controller has a collider but no body, so code that reads a hit must allow for a null body
  // id.
  EXPECT_FALSE(hit->body);
  // Nothing else stands on this line, so leaving the controller out turns the hit into a miss.
  EXPECT_FALSE(world.Raycast({0, 0, 1}, {0, 0, 1}, 10, {.ignoreController = player}));
  OverlapHit hits[4];
  EXPECT_EQ(world.OverlapSphere({0, 0, 3}, 1, hits, {.layers = LayerBit(6)}), 1);
}

}  // namespace
}  // namespace wm::test
