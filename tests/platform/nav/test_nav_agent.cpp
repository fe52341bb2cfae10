// The agent motor walking the two-room level: arrival, corners, re-paths, stops and heights.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "nav_test_level.hpp"
#include "platform/nav/nav_agent.hpp"

namespace wm {
namespace {

using test::HorizontalDistance;
using Status = NavPath::Status;

constexpr float kDt = 1.0f / 60.0f;

class NavAgentTest : public testing::TestWithParam<NavBakeMode> {
 protected:
  void SetUp() override {
    mesh = test::BakeOrFail(test::TwoRooms(), test::SettingsFor(GetParam()));
    ASSERT_TRUE(mesh);
    agent.SetMesh(mesh.get());
    ASSERT_TRUE(agent.Warp(test::kLeftRoom));
  }
  // Steps until the agent has a path and stands still, at most `seconds`; returns the steps taken.
  int RunUntilStill(float seconds, const std::function<void()>& eachStep = {}) {
    const int maxSteps = static_cast<int>(seconds / kDt);
    for (int i = 0; i < maxSteps; ++i) {
      agent.Step(kDt);
      if (eachStep) eachStep();
      if (!agent.PathPending() && agent.Velocity().SqrLength() == 0) return i + 1;
    }
    return maxSteps;
  }

  std::unique_ptr<NavMesh> mesh;
  NavAgent agent;
};

TEST_P(NavAgentTest, WalksTheCornersAndStopsAtTheDestination) {
  agent.SetDestination(test::kRightRoom);
  EXPECT_TRUE(agent.PathPending());
  EXPECT_TRUE(std::isinf(agent.RemainingDistance()));

  agent.Step(kDt);
  ASSERT_FALSE(agent.PathPending());
  ASSERT_TRUE(agent.HasPath());
  ASSERT_EQ(agent.PathStatus(), Status::Complete);
  const std::vector<Vec3> corners = agent.Path().corners;
  ASSERT_GE(corners.size(), 3u);
  EXPECT_EQ(agent.SteeringTarget(), corners[1]);
  // The first step only accelerates.
  EXPECT_NEAR(agent.Velocity().Length(), agent.Params().acceleration * kDt, 1e-3f);

  size_t corner = 1;
  float remaining = agent.RemainingDistance();
  bool decreasing = true, onCorners = true, onFloor = true, withinSpeed = true;
  RunUntilStill(30, [&] {
    const float now = agent.RemainingDistance();
    decreasing &= now <= remaining + 1e-4f;
    remaining = now;
    // The steering target is the next corner: it only moves forward along the path.
    while (corner < corners.size() && agent.SteeringTarget() != corners[corner]) ++corner;
    onCorners &= corner < corners.size();
    onFloor &= std::abs(agent.Position().y) < 0.05f;
    const Vec3 v = agent.Velocity();
    withinSpeed &= Vec3{v.x, 0, v.z}.Length() <= agent.Params().speed + 1e-3f;
  });
  EXPECT_TRUE(decreasing);
  EXPECT_TRUE(onCorners);
  EXPECT_TRUE(onFloor);
  EXPECT_TRUE(withinSpeed);
  EXPECT_EQ(agent.SteeringTarget(), corners.back());
  EXPECT_LT(HorizontalDistance(agent.Position(), test::kRightRoom), 0.01f);
  EXPECT_NEAR(agent.RemainingDistance(), 0, 1e-3f);

  // Arrived: it stays put.
  const Vec3 arrived = agent.Position();
  for (int i = 0; i < 30; ++i) agent.Step(kDt);
  EXPECT_EQ(agent.Position(), arrived);
  EXPECT_EQ(agent.Velocity(), Vec3{});
}

TEST_P(NavAgentTest, BrakesToHaltAtTheStoppingDistance) {
  struct Case {
    float stoppingDistance;
    bool autoBraking;
    float acceleration;
  };
  const Case cases[] = {{0, true, 8}, {1.5f, true, 8}, {1.5f, false, 8}, {0, true, 0}, {0.5f, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stop " << c.stoppingDistance << " braking " << c.autoBraking << " accel "
                                    << c.acceleration);
    ASSERT_TRUE(agent.Warp({-8, 0, -3}));
    agent.Params() = {};
    agent.Params().stoppingDistance = c.stoppingDistance;
    agent.Params().autoBraking = c.autoBraking;
    agent.Params().acceleration = c.acceleration;
    agent.SetDestination({-2, 0, 3});

    std::vector<float> speeds;
    RunUntilStill(30, [&] { speeds.push_back(agent.Velocity().Length()); });
    EXPECT_LE(agent.RemainingDistance(), c.stoppingDistance + 1e-3f);
    EXPECT_GT(agent.RemainingDistance(), c.stoppingDistance - 0.01f);
    // Braking slows down no faster than the acceleration, up to the last short step onto the stop.
    if (c.autoBraking && c.acceleration > 0) {
      while (!speeds.empty() && speeds.back() == 0) speeds.pop_back();
      for (size_t i = 1; i + 1 < speeds.size(); ++i)
        ASSERT_LE(speeds[i - 1] - speeds[i], c.acceleration * kDt * 1.01f) << "step " << i;
    }
  }
}

TEST_P(NavAgentTest, NewDestinationRepathsAndTheSameOneKeepsThePath) {
  agent.SetDestination(test::kRightRoom);
  for (int i = 0; i < 60; ++i) agent.Step(kDt);
  const Vec3 underway = agent.Position();

  agent.SetDestination(test::kRightRoom);
  EXPECT_FALSE(agent.PathPending());  // nothing changed

  const Vec3 back{-8, 0, -3};
  agent.SetDestination(back);
  EXPECT_TRUE(agent.PathPending());
  agent.Step(kDt);
  ASSERT_EQ(agent.PathStatus(), Status::Complete);
  EXPECT_LT(HorizontalDistance(agent.Path().corners.front(), underway), 0.1f);  // from where it stood
  EXPECT_LT(HorizontalDistance(agent.Path().corners.back(), back), 0.01f);
  RunUntilStill(30);
  EXPECT_LT(HorizontalDistance(agent.Position(), back), 0.01f);
}

TEST_P(NavAgentTest, UnreachableDestinationEndsAtTheNearestPoint) {
  agent.SetDestination(test::kIsland);
  RunUntilStill(30);
  EXPECT_EQ(agent.PathStatus(), Status::Partial);
  EXPECT_NEAR(agent.Position().x, 9.6f, 0.2f);

  agent.SetDestination(test::kNowhere);
  agent.Step(kDt);
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.PathStatus(), Status::Invalid);
  EXPECT_EQ(agent.SteeringTarget(), agent.Position());
}

TEST_P(NavAgentTest, StoppedAgentHoldsItsPathButDoesNotMove) {
  agent.SetDestination(test::kRightRoom);
  for (int i = 0; i < 30; ++i) agent.Step(kDt);
  agent.SetStopped(true);
  const Vec3 held = agent.Position();
  for (int i = 0; i < 30; ++i) agent.Step(kDt);
  EXPECT_EQ(agent.Position(), held);
  EXPECT_EQ(agent.Velocity(), Vec3{});
  EXPECT_TRUE(agent.HasPath());
  agent.SetStopped(false);
  RunUntilStill(30);
  EXPECT_LT(HorizontalDistance(agent.Position(), test::kRightRoom), 0.01f);
}

TEST_P(NavAgentTest, FollowsTheSurfaceHeightAndWarpsOntoIt) {
  agent.SetDestination(test::kDaisTop);
  float highest = 0;
  RunUntilStill(30, [&] { highest = std::max(highest, agent.Position().y); });
  EXPECT_LT(HorizontalDistance(agent.Position(), test::kDaisTop), 0.01f);
  // A tile-cache mesh has no detail heights: a dais inside a room reads as its floor there.
  const float daisHeight = GetParam() == NavBakeMode::SingleTile ? 0.2f : 0.0f;
  EXPECT_NEAR(agent.Position().y, daisHeight, 0.06f);
  EXPECT_LT(highest, 0.2f + 0.11f);  // the surface is within a cell height of the geometry

  EXPECT_FALSE(agent.Warp(test::kNowhere));
  EXPECT_NEAR(agent.Position().y, daisHeight, 0.06f);  // a failed warp leaves it where it was
  ASSERT_TRUE(agent.Warp({-5, 1.2f, 0}));
  EXPECT_NEAR(agent.Position().y, 0, 0.05f);
  EXPECT_FALSE(agent.HasPath());
}

TEST_P(NavAgentTest, TurnsTowardItsMotionAtTheAngularSpeed) {
  agent.SetYaw(180);  // facing -Z; the first corner lies toward +X
  agent.SetDestination({-2, 0, 0});
  agent.Step(kDt);
  EXPECT_NEAR(std::abs(DeltaAngle(180, agent.Yaw())), agent.Params().angularSpeed * kDt, 1e-3f);
  RunUntilStill(30);
  EXPECT_NEAR(DeltaAngle(agent.Yaw(), 90), 0, 1.0f);  // +X is yaw 90

  agent.Params().updateRotation = false;
  agent.SetDestination({-5, 0, 3});
  RunUntilStill(30);
  EXPECT_NEAR(DeltaAngle(agent.Yaw(), 90), 0, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, NavAgentTest, testing::Values(NavBakeMode::SingleTile, NavBakeMode::TileCache),
                         test::ModeName);

// A door closing in front of the agent re-paths it at once; opening it lets it through.
TEST(NavAgentCarving, RepathsWhenADoorCarvesAndWhenItStops) {
  auto mesh = test::BakeOrFail(test::TwoRooms(), test::SettingsFor(NavBakeMode::TileCache));
  ASSERT_TRUE(mesh);
  NavAgent agent(mesh.get());
  ASSERT_TRUE(agent.Warp(test::kLeftRoom));
  agent.SetDestination(test::kRightRoom);
  for (int i = 0; i < 30; ++i) agent.Step(kDt);
  ASSERT_EQ(agent.PathStatus(), Status::Complete);

  const NavObstacleId door = mesh->AddObstacle({test::kDoorCentre, test::kDoorHalfExtents, 0, true});
  ASSERT_TRUE(door);
  agent.Step(kDt);
  EXPECT_EQ(agent.PathStatus(), Status::Partial);
  float farthestX = agent.Position().x;
  for (int i = 0; i < 600; ++i) {
    agent.Step(kDt);
    farthestX = std::max(farthestX, agent.Position().x);
  }
  EXPECT_LT(farthestX, -0.3f);  // waited in front of the leaf
  EXPECT_EQ(agent.Velocity(), Vec3{});

  ASSERT_TRUE(mesh->SetObstacleCarving(door, false));
  agent.Step(kDt);
  EXPECT_EQ(agent.PathStatus(), Status::Complete);
  for (int i = 0; i < 600; ++i) agent.Step(kDt);
  EXPECT_LT(HorizontalDistance(agent.Position(), test::kRightRoom), 0.01f);
}

// A slow walker, many small steps a frame: legs of a pulled path often run along polygon edges,
// where a surface walk can come out on a far vertex. Between every pair of the benchmark
// house's rooms, each step moves the agent no further than its speed allows, and it arrives.
TEST(NavAgentSteps, NeverMoveFurtherThanTheSpeedAllowsBetweenAnyTwoRooms) {
  for (NavBakeMode mode : {NavBakeMode::SingleTile, NavBakeMode::TileCache}) {
    auto mesh = test::BakeOrFail(test::HouseLayout(), test::SettingsFor(mode));
    ASSERT_TRUE(mesh);
    NavAgentParams params;
    params.speed = 1.05f;
    params.acceleration = 400;
    constexpr float kStep = 1.0f / 30;
    for (int from = 0; from < 16; ++from)
      for (int to = 0; to < 16; ++to) {
        if (from == to) continue;
        SCOPED_TRACE(testing::Message() << test::ModeName({mode, 0}) << ": room " << from << " to room " << to);
        NavAgent agent(mesh.get(), params);
        ASSERT_TRUE(agent.Warp(test::HouseRoomCentre(from) + Vec3{0.37f, 0, -0.61f}));
        agent.SetDestination(test::HouseRoomCentre(to) + Vec3{-0.43f, 0, 0.29f});
        float longest = 0;
        for (int i = 0; i < 3000 && (agent.PathPending() || agent.RemainingDistance() > 0.05f); ++i) {
          const Vec3 before = agent.Position();
          agent.Step(kStep);
          longest = std::max(longest, HorizontalDistance(before, agent.Position()));
        }
        EXPECT_LE(longest, params.speed * kStep + 1e-3f);
        EXPECT_LT(HorizontalDistance(agent.Position(), agent.Destination()), 0.1f);
      }
  }
}

}  // namespace
}  // namespace wm
