// Navigation over a scene's physics geometry: two rooms joined by a doorway.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/nav/components/nav_mesh_agent.hpp"
#include "platform/nav/components/nav_mesh_obstacle.hpp"
#include "platform/nav/components/navigation.hpp"
#include "platform/nav/components/navigation_system.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

class NavOverPhysics : public ::testing::Test {
 protected:
  // A 20 × 10 m floor split at x = 0 by a wall with a 2 m doorway at z = 0.
  void SetUp() override {
    scene = &w->CreateScene("House");
    scene->SetSettings(nlohmann::json::parse(R"({"navigation": {"agentRadius": 0.4, "cellSize": 0.2}})"));
    Solid("Floor", {0, -0.5f, 0}, {20, 1, 10});
    Solid("WallSouth", {0, 1.5f, -3}, {0.3f, 3, 4});
    Solid("WallNorth", {0, 1.5f, 3}, {0.3f, 3, 4});
  }
  GameObject& Solid(const std::string& name, Vec3 position, Vec3 size) {
    GameObject& o = w.Create(name);
    o.GetTransform().SetPosition(position);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.navigationStatic = true;
    return o;
  }
  void Activate() { w->NotifySceneActivated(*scene); }

  TestWorld w;
  Scene* scene = nullptr;
};

TEST_F(NavOverPhysics, SceneActivationBakesTheStaticColliders) {
  GameObject& crate = w.Create("Crate");  // not navigation-static: walked through
  crate.AddComponent<BoxCollider>().size = {2, 2, 2};
  crate.GetTransform().SetPosition({-5, 1, 0});
  LogCapture log;
  // No agent or obstacle made the navigation system yet: the first query bakes.
  Activate();
  NavPath path;
  ASSERT_TRUE(Navigation::CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
  EXPECT_TRUE(path.IsComplete());
  EXPECT_EQ(log.Count("Navigation mesh for scene 'House' baked in"), 1);
  NavMesh* mesh = w->GetSystem<NavigationSystem>().Mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->CanCarve());
  NavHit hit;
  ASSERT_TRUE(Navigation::SamplePosition({-5, 0.5f, 0}, 1, hit));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
  EXPECT_FALSE(Navigation::SamplePosition({0, 0, 3}, 0.3f, hit));  // inside the wall
  ASSERT_TRUE(Navigation::FindClosestEdge({-1, 0, 2}, 2, hit));
  EXPECT_NEAR(hit.position.x, -0.15f - 0.4f, 0.25f);  // the wall, less the agent radius
}

TEST_F(NavOverPhysics, AgentWalksThroughTheDoorwayAndStops) {
  GameObject& walker = w.Create("Walker");
  walker.GetTransform().SetPosition({-6, 0, -3});
  auto& agent = walker.AddComponent<NavMeshAgent>();  // enabled before the bake: placed by it
  LogCapture log;
  Activate();
  EXPECT_TRUE(log.Contains("Navigation mesh for scene 'House' baked in"));
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({6, 0, 3}));
  float closestToDoor = 100;
  for (int frame = 0; frame < 400; ++frame) {
    w.Step();
    Vec3 p = walker.GetTransform().Position();
    if (std::fabs(p.x) < 0.3f) closestToDoor = std::min(closestToDoor, std::fabs(p.z));
  }
  const Vec3 end = walker.GetTransform().Position();
  EXPECT_NEAR(end.x, 6.0f, 0.1f);
  EXPECT_NEAR(end.z, 3.0f, 0.1f);
  EXPECT_LT(closestToDoor, 0.6f);  // it crossed the wall where the doorway is
  w.Step(10);
  EXPECT_LT(agent.velocity().Length(), 1e-3f);
  EXPECT_NEAR(walker.GetTransform().Position().x, end.x, 1e-3f);
}

TEST_F(NavOverPhysics, TurningTheObjectKeepsThePathMovingItReplacesTheAgent) {
  GameObject& walker = w.Create("Walker");
  walker.GetTransform().SetPosition({-6, 0, -3});
  auto& agent = walker.AddComponent<NavMeshAgent>();
  Activate();
  ASSERT_TRUE(agent.SetDestination({6, 0, 3}));
  w.Step(30);
  ASSERT_TRUE(agent.hasPath());
  float speed = agent.velocity().Length();
  walker.GetTransform().SetEulerAngles({0, 200, 0});  // game code turns it mid-walk
  w.Step();
  EXPECT_TRUE(agent.hasPath());
  EXPECT_GT(agent.velocity().Length(), 0.5f * speed);
  walker.GetTransform().SetPosition({-6, 0, 3});  // a move is a teleport: the path goes
  w.Step();
  EXPECT_NEAR(walker.GetTransform().Position().z, 3.0f, 0.3f);
}

TEST_F(NavOverPhysics, CarvingObstacleInTheDoorwayMakesPathsPartial) {
  GameObject& door = w.Create("Door");
  door.GetTransform().SetPosition({0, 1, 0});
  auto& obstacle = door.AddComponent<NavMeshObstacle>();
  obstacle.size = {0.3f, 2, 2.2f};
  obstacle.carving = true;
  Activate();
  w.Step();
  NavPath path;
  ASSERT_TRUE(Navigation::CalculatePath({-6, 0, 0}, {6, 0, 0}, path));
  EXPECT_EQ(path.status, NavPath::Status::Partial);

  obstacle.SetCarving(false);
  ASSERT_TRUE(Navigation::CalculatePath({-6, 0, 0}, {6, 0, 0}, path));
  EXPECT_EQ(path.status, NavPath::Status::Complete);

  obstacle.carving = true;  // a field write applies at the next frame
  w.Step();
  Navigation::CalculatePath({-6, 0, 0}, {6, 0, 0}, path);
  EXPECT_EQ(path.status, NavPath::Status::Partial);

  door.SetActive(false);  // a switched-off obstacle carves nothing
  Navigation::CalculatePath({-6, 0, 0}, {6, 0, 0}, path);
  EXPECT_EQ(path.status, NavPath::Status::Complete);
}

}  // namespace
}  // namespace wm::test
