#pragma once
// Small scenes of boxes built from components, stepped in a test world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/components/box_collider.hpp"
#include "platform/physics/components/collision.hpp"
#include "platform/physics/components/physics_system.hpp"
#include "platform/physics/components/rigidbody.hpp"
#include "support/test_world.hpp"

namespace wm::test {

// Writes down every contact hook it receives, as "<hook> <other object's name>".
class ContactLog : public Component {
  WM_COMPONENT(ContactLog, Component)
 public:
  std::vector<std::string> lines;
  std::vector<Collision> collisions;
  int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

 protected:
  void OnTriggerEnter(Collider& o) override { lines.push_back("enter " + o.GetGameObject().Name()); }
  void OnTriggerStay(Collider& o) override { lines.push_back("stay " + o.GetGameObject().Name()); }
  void OnTriggerExit(Collider& o) override { lines.push_back("exit " + o.GetGameObject().Name()); }
  void OnCollisionEnter(const Collision& c) override {
    lines.push_back("collide " + c.collider->GetGameObject().Name());
    collisions.push_back(c);
  }
};

class PhysicsScene : public ::testing::Test {
 protected:
  // A box object of `size` at `position`, with a Rigidbody when asked.
  GameObject& AddBox(const std::string& name, Vec3 position, Vec3 size, bool dynamic = false,
                     GameObject* parent = nullptr) {
    GameObject& o = w.Create(name, parent);
    o.GetTransform().SetPosition(position);
    o.AddComponent<BoxCollider>().size = size;
    if (dynamic) o.AddComponent<Rigidbody>();
    return o;
  }
  // 40 × 40 m, top face at y = 0.
  GameObject& AddFloor() { return AddBox("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

  static float Y(const GameObject& o) { return o.GetTransform().Position().y; }

  TestWorld w;
};

}  // namespace wm::test
