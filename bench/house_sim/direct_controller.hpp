#pragma once
// A kinematic capsule moved by collide-and-slide on Bullet convex sweeps: the least a game on
// Bullet alone needs for the house sim's player. Dynamic bodies never block it; they are pushed
// by the contacts of the capsule's collision object.
#include <cstdint>
#include <memory>

#include "platform/core/math.hpp"

class btCollisionWorld;
class btCollisionObject;
class btCapsuleShape;

namespace wm::house {

class DirectController {
 public:
  // Adds the capsule to `world` with its contact group and mask; sweeps stop at objects whose
  // group is in `blockers`.
  DirectController(btCollisionWorld& world, Vec3 centre, float radius, float height, int group, int contactMask,
                   uint32_t blockers);
  ~DirectController();
  DirectController(const DirectController&) = delete;
  DirectController& operator=(const DirectController&) = delete;

  // Moves by velocity × dt, sliding at most `maxSlides` times; returns the velocity without
  // what pressed into the surfaces met.
  Vec3 MoveAndSlide(Vec3 velocity, float dt, Vec3 up, int maxSlides, float floorMaxAngle);
  Vec3 Centre() const { return m_centre; }
  const btCollisionObject* Object() const { return m_object.get(); }

 private:
  btCollisionWorld& m_world;
  std::unique_ptr<btCapsuleShape> m_shape;
  std::unique_ptr<btCollisionObject> m_object;
  uint32_t m_blockers;
  Vec3 m_centre;
};

}  // namespace wm::house
