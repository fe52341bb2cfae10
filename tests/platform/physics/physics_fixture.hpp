/*
 * Gives physics tests an empty world, one-call helpers that build a body with a box collider, and
 * a fixed-step loop that collects events. A test adds its boxes, calls Run to step the world by
 * 0.02 s at a time, then filters the returned events with Count.
 */
#pragma once
// A small world of boxes stepped at a fixed rate.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/physics_world.hpp"

namespace wm::test {

class PhysicsFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;

  BodyId AddBox(Vec3 center, Vec3 half, BodyType type = BodyType::Static, int layer = 0,
                uint64_t user = 0, Quat rotation = {}) {
    BodyId body = world.CreateBody({.type = type, .position = center, .rotation = rotation});
    lastCollider = world.CreateCollider(body, {.shape = Box{half}, .layer = layer, .user = user});
    return body;
  }
  // 40 × 40 m, top face at y = 0.
  BodyId AddFloor(int layer = 0) { return AddBox({0, -0.5f, 0}, {20, 0.5f, 20}, BodyType::Static, layer); }

  ColliderId AddTrigger(BodyId body, Vec3 half, int layer = 0, uint64_t user = 0) {
    return world.CreateCollider(body, {.shape = Box{half}, .isTrigger = true, .layer = layer, .user = user});
  }

  // Steps n times and keeps every event.
  std::vector<PhysicsEvent> Run(int steps) {
    std::vector<PhysicsEvent> all;
    for (int i = 0; i < steps; ++i) {
      world.Step(kDt);
      // Events are copied after each step, so the result covers the whole run in step order;
      // Run(50) spans one second.
      all.insert(all.end(), world.Events().begin(), world.Events().end());
    }
    return all;
  }

  static int Count(const std::vector<PhysicsEvent>& events, PhysicsEventType type) {
    int n = 0;
    for (const PhysicsEvent& e : events) n += e.type == type;
    return n;
  }

  PhysicsWorld world;
  // Overwritten by every AddBox, AddFloor included, so a test that needs the id must copy it
  // before adding the next box. AddTrigger returns its id instead and leaves this alone.
  ColliderId lastCollider;
};

}  // namespace wm::test
