/*
 * Each lifecycle hook of the probe appends its id and the hook's name to one shared log, such as
 * "probe:created", so a test can check the order of events across several probes.
 */
#pragma once
// A component that records its hooks, for lifecycle tests.
#include <string>
#include <vector>

#include "platform/core/engine.hpp"

namespace wm::test {

inline std::vector<std::string>& HookLog() {
  // Lives until the program ends, so entries stay from test to test unless cleared.
  static std::vector<std::string> log;
  return log;
}

class HookProbe : public Component {
  WM_COMPONENT(HookProbe, Component)
 public:
  std::string id = "probe";
  int value = 0;
  bool flag = false;
  Ref<GameObject> target;
  Ref<HookProbe> peer;
  std::vector<Ref<GameObject>> targets;

 protected:
  void Note(const char* hook) { HookLog().push_back(id + ":" + hook); }
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnFirstFrame() override { Note("first"); }
  void OnFrame() override { Note("frame"); }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }
};

}  // namespace wm::test
