// The world that skips sleeping bodies must leave every body exactly where Bullet's own world
// leaves it: the same scenes run in both, and every bit of every body's end state must agree.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/internal/sleep_aware_world.hpp"

namespace wm::physics {
namespace {

constexpr float kDt = 1.0f / 90.0f;

// One Bullet world and everything in it.
struct Rig {
  Rig(bool sleepAware, bool updateAllBounds) {
    if (sleepAware) {
      dispatcher.setNearCallback(&DispatchAwakePair);
      world = std::make_unique<SleepAwareWorld>(&dispatcher, &broadphase, &solver, &config);
    } else {
      world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    }
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    world->setGravity(btVector3(0, -9.81f, 0));
    world->setForceUpdateAllAabbs(updateAllBounds);
  }
  ~Rig() {
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
      world->removeCollisionObject(world->getCollisionObjectArray()[i]);
  }

  btCollisionShape* Shape(std::unique_ptr<btCollisionShape> shape) {
    shapes.push_back(std::move(shape));
    return shapes.back().get();
  }
  btRigidBody* Body(btCollisionShape* shape, float mass, const btTransform& pose) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    info.m_friction = 0.7f;
    info.m_linearDamping = info.m_angularDamping = 0.1f;
    auto body = std::make_unique<btRigidBody>(info);
    btRigidBody* raw = body.get();
    world->addRigidBody(raw);
    objects.push_back(std::move(body));
    return raw;
  }
  btRigidBody* Box(btVector3 half, float mass, btVector3 at, btQuaternion rotation = btQuaternion::getIdentity()) {
    return Body(Shape(std::make_unique<btBoxShape>(half)), mass, btTransform(rotation, at));
  }
  btRigidBody* Kinematic(btVector3 half, btVector3 at) {
    btRigidBody* body = Box(half, 0, at);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setActivationState(DISABLE_DEACTIVATION);
    return body;
  }
  void Floor() { Box(btVector3(20, 0.5f, 20), 0, btVector3(0, -0.5f, 0)); }

  // Rows of boxes, slightly turned and offset, dropped in layers: they tumble, then sleep.
  std::vector<btRigidBody*> Pile(int columns, int layers, btVector3 corner) {
    std::vector<btRigidBody*> pile;
    btCollisionShape* box = Shape(std::make_unique<btBoxShape>(btVector3(0.15f, 0.15f, 0.15f)));
    for (int y = 0; y < layers; ++y)
      for (int x = 0; x < columns; ++x)
        for (int z = 0; z < columns; ++z) {
          const float k = float((x * 7 + y * 3 + z * 5) % 11) / 11.0f;
          const btVector3 at = corner + btVector3(x * 0.34f + 0.03f * k, 0.2f + y * 0.45f, z * 0.34f - 0.02f * k);
          pile.push_back(Body(box, 1.0f, btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f * k), at)));
        }
    return pile;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btGhostPairCallback ghostPairs;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> pile;
  btRigidBody* mover = nullptr;
};

// A scene builds its bodies, then may act before each step.
struct Scene {
  const char* name;
  int steps;
  void (*build)(Rig&);
  void (*beforeStep)(Rig&, int step);
};

void NoAction(Rig&, int) {}
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

const Scene kScenes[] = {
    {"SettlingPile", 700, [](Rig& r) { r.Floor(), r.pile = r.Pile(4, 3, btVector3(-0.5f, 0, -0.5f)); }, NoAction},
    // A sleeping pile pushed at one box, and hit by a thrown box: woken by a hand and by an island.
    {"PushedAwake", 900,
     [](Rig& r) {
       r.Floor();
       r.pile = r.Pile(4, 2, btVector3(-0.5f, 0, -0.5f));
       r.mover = r.Pile(2, 1, btVector3(4, 0, 4))[0];  // a second pile, only given a velocity
     },
     [](Rig& r, int step) {
       if (step == 450) {
         r.pile[5]->activate(true);
         r.pile[5]->applyCentralImpulse(btVector3(2.5f, 1.0f, 0));
         r.pile[6]->setAngularVelocity(btVector3(0, 2, 0));  // not woken itself: its island wakes
       }
       // Bullet's velocity setters do not wake: the step damps the velocity, sleep zeroes it.
       if (step == 500) r.mover->setLinearVelocity(btVector3(0.5f, 0, 0));
       if (step == 600) {
         btRigidBody* thrown = r.Box(btVector3(0.2f, 0.2f, 0.2f), 2.0f, btVector3(-3, 0.5f, 0));
         thrown->setLinearVelocity(btVector3(8, 1, 0.3f));
       }
     }},
    // A kinematic pusher drives through sleeping boxes, then stops; one box leaves the world and
    // comes back (the islands' elements change in number and order).
    {"KinematicMover", 900,
     [](Rig& r) {
       r.Floor();
       r.pile = r.Pile(4, 2, btVector3(-0.5f, 0, -0.5f));
       r.pile.push_back(r.Box(btVector3(0.15f, 0.15f, 0.15f), 1.0f, btVector3(5, 0.16f, 5)));
       r.mover = r.Kinematic(btVector3(0.2f, 0.5f, 0.2f), btVector3(-2, 0.5f, 0.2f));
     },
     [](Rig& r, int step) {
       if (step >= 420 && step < 720) {
         btTransform t = r.mover->getWorldTransform();
         t.setOrigin(t.getOrigin() + btVector3(0.012f, 0, 0));
         r.mover->setWorldTransform(t);  // the step derives its velocity
       }
       if (step == 730) {  // put down into a lone sleeping box: the touch wakes it at once
         const btVector3 box = r.pile.back()->getWorldTransform().getOrigin();
         r.mover->setWorldTransform(btTransform(btQuaternion::getIdentity(), box + btVector3(0.3f, 0.3f, 0)));
       }
       if (step == 750) r.world->removeRigidBody(r.pile[3]);
       if (step == 800) r.world->addRigidBody(r.pile[3]);
     }},
    // Sensors among the boxes: a ghost object and a body without contact response.
    {"Triggers", 800,
     [](Rig& r) {
       r.Floor();
       r.pile = r.Pile(3, 3, btVector3(-0.3f, 0, -0.3f));
       auto ghost = std::make_unique<btGhostObject>();
       ghost->setCollisionShape(r.Shape(std::make_unique<btBoxShape>(btVector3(0.6f, 0.5f, 0.6f))));
       ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)));
       ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
       r.world->addCollisionObject(ghost.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
       r.objects.push_back(std::move(ghost));
       btRigidBody* sensor = r.Kinematic(btVector3(0.5f, 0.3f, 0.5f), btVector3(0.3f, 0.3f, 0.3f));
       sensor->setCollisionFlags(sensor->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
       r.mover = sensor;
     },
     [](Rig& r, int step) {
       if (step >= 500 && step < 600) {  // a moving sensor must not wake what it passes
         btTransform t = r.mover->getWorldTransform();
         t.setOrigin(t.getOrigin() + btVector3(0.01f, 0, 0));
         r.mover->setWorldTransform(t);
       }
       if (step == 650) r.pile[4]->activate(true);
     }},
};

template <class T>
void Mix(uint64_t& h, const T& value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ULL;
}

// Every field a step writes: poses (the predicted one too), velocities, sleep state.
uint64_t BodyHash(const btCollisionObject& o) {
  uint64_t h = 0xcbf29ce484222325ULL;
  Mix(h, o.getWorldTransform());
  Mix(h, o.getInterpolationWorldTransform());
  Mix(h, o.getActivationState());
  Mix(h, o.getDeactivationTime());
  if (const btRigidBody* body = btRigidBody::upcast(&o)) {
    Mix(h, body->getLinearVelocity());
    Mix(h, body->getAngularVelocity());
    Mix(h, body->getTotalForce());
  }
  return h;
}

struct Outcome {
  std::vector<uint64_t> hashes;  // one per object, in the world's order
  int mostAsleep = 0;            // the largest number asleep after a step
  int asleepAtEnd = 0;
  bool woke = false;  // a body asleep after one step was awake after a later one
};

Outcome RunScene(const Scene& scene, bool sleepAware, bool updateAllBounds) {
  Rig rig(sleepAware, updateAllBounds);
  scene.build(rig);
  Outcome out;
  std::vector<char> wasAsleep(rig.world->getNumCollisionObjects() + 4, 0);
  for (int step = 0; step < scene.steps; ++step) {
    scene.beforeStep(rig, step);
    rig.world->stepSimulation(kDt, 0, kDt);
    int asleep = 0;
    const btCollisionObjectArray& objects = rig.world->getCollisionObjectArray();
    if (int(wasAsleep.size()) < objects.size()) wasAsleep.resize(objects.size(), 0);
    for (int i = 0; i < objects.size(); ++i) {
      const bool sleeping = objects[i]->getActivationState() == ISLAND_SLEEPING && !objects[i]->isStaticObject();
      out.woke = out.woke || (wasAsleep[i] && !sleeping && objects[i]->isActive());
      wasAsleep[i] = sleeping;
      asleep += sleeping;
    }
    out.mostAsleep = std::max(out.mostAsleep, asleep);
    out.asleepAtEnd = asleep;
  }
  for (int i = 0; i < rig.world->getNumCollisionObjects(); ++i)
    out.hashes.push_back(BodyHash(*rig.world->getCollisionObjectArray()[i]));
  return out;
}

class SleepAwareWorldTest : public ::testing::TestWithParam<std::tuple<Scene, bool>> {};

TEST_P(SleepAwareWorldTest, EndsInBulletsOwnStateBitForBit) {
  const auto& [scene, updateAllBounds] = GetParam();
  const Outcome stock = RunScene(scene, false, updateAllBounds);
  const Outcome ours = RunScene(scene, true, updateAllBounds);
  EXPECT_EQ(ours.hashes, stock.hashes);
  // The scene has to put the case to the test: most boxes slept, and some woke where asked.
  EXPECT_GE(stock.mostAsleep, 9);
  EXPECT_EQ(ours.mostAsleep, stock.mostAsleep);
  if (std::string(scene.name) != "SettlingPile") {
    EXPECT_TRUE(stock.woke);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SleepAwareWorldTest,
                         ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_AllBounds" : "_AwakeBounds");
                         });

}  // namespace
}  // namespace wm::physics
