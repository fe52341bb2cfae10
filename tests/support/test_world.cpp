/*
 * Moves a world forward in whole frames of one constant length, and keeps a scratch folder on disk
 * for as long as its owning object lives.
 */
#include "support/test_world.hpp"

#include <cstdlib>
#include <filesystem>

namespace wm::test {

TestWorld::TestWorld(float frameTime, uint64_t seed) : m_world(seed), m_dt(frameTime) {
  m_world.GetTime().fixedDeltaTime = 0.02f;
}
TestWorld::~TestWorld() = default;

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) m_world.Frame(m_dt);
}

void TestWorld::StepSeconds(float seconds) {
  // Adding 0.5 before the cast rounds to the nearest frame. A plain cast would lose one when 0.1 /
  // 0.02 lands just under 5.
  int frames = static_cast<int>(seconds / m_dt + 0.5f);
  Step(frames);
}

GameObject& TestWorld::Create(const std::string& name, GameObject* parent) {
  if (!parent && !m_world.ActiveScene()) m_world.CreateScene("Test");
  return m_world.CreateObject(name, parent);
}

TempFolder::TempFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "wraithmoor-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  m_path = made ? made : tmpl;
}
TempFolder::~TempFolder() {
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

}  // namespace wm::test
