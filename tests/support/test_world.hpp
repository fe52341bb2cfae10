#pragma once
// A world for tests: fixed frame time, no devices, a private data folder.
#include <string>

#include "platform/core/engine.hpp"

namespace wm::test {

class TestWorld {
 public:
  explicit TestWorld(float frameTime = 0.02f, uint64_t seed = 1);
  ~TestWorld();
  World& world() { return m_world; }
  World* operator->() { return &m_world; }
  // Steps n frames of the fixed frame time.
  void Step(int frames = 1);
  // Steps until `seconds` of unscaled time have passed.
  void StepSeconds(float seconds);
  GameObject& Create(const std::string& name, GameObject* parent = nullptr);
  float FrameTime() const { return m_dt; }

 private:
  World m_world;
  float m_dt;
};

// A fresh temporary folder, removed at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

}  // namespace wm::test
