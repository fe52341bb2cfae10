#pragma once
// A small world for the puzzles: a GameManager with its help box, the analytics hook
// recorded, records handed to OnLoad from a map, and carried items built like the house's.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/game_hooks.hpp"
#include "core/game_manager.hpp"
#include "platform/io/preferences.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/physics/components/rigidbody.hpp"
#include "platform/ui/widgets.hpp"
#include "save/save_record_source.hpp"
#include "support/local_services.hpp"
#include "support/record_source.hpp"
#include "support/test_world.hpp"

namespace puzzles_test {

using wm::test::RecordSource;

class PuzzleWorld : public ::testing::Test {
 protected:
  PuzzleWorld() {
    wm::Preferences::Install(&prefs);
    services = std::make_unique<wm::test::LocalServices>(w.world());
    ISaveRecordSource::SetCurrent(&source);
    wm::GameObject& ui = w.Create("GameManager");
    wm::GameObject& box = w.Create("HelpBox", &ui);
    help = &w.Create("HelpText", &box).AddComponent<wm::Label>();
    gm = &ui.AddComponent<GameManager>();
    gm->helperTxt = help;
    box.SetActive(false);
  }
  ~PuzzleWorld() override {
    ISaveRecordSource::SetCurrent(nullptr);
    GameHooks::Reset();
    wm::Preferences::Install(nullptr);
  }

  // An item as the house lays it out: a body with the kind, a model child with a box.
  template <typename Kind>
  Kind& MakeItem(const std::string& name, wm::Vec3 at = {}) {
    wm::GameObject& o = w.Create(name);
    o.SetTag("Item");
    o.GetTransform().SetPosition(at);
    o.AddComponent<wm::Rigidbody>().isKinematic = true;
    w.Create("Model", &o).AddComponent<wm::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    return o.AddComponent<Kind>();
  }
  bool HelpShown() const { return help->GetGameObject().Parent()->ActiveSelf(); }
  // Frames for `seconds` of game time.
  void Wait(float seconds) { w.Step(static_cast<int>(seconds / w.FrameTime() + 0.5f)); }

  wm::PreferenceStore prefs{""};
  wm::test::TestWorld w{0.05f};
  RecordSource source;
  std::unique_ptr<wm::test::LocalServices> services;  // the analytics events land in its store
  // The analytics events sent since the last ClearEvents.
  std::vector<std::string> Events() {
    std::vector<std::string> all = services->Events();
    return {all.begin() + static_cast<long>(std::min(m_eventsSeen, all.size())), all.end()};
  }
  void ClearEvents() { m_eventsSeen = services->Events().size(); }
  size_t m_eventsSeen = 0;
  wm::Label* help = nullptr;
  GameManager* gm = nullptr;
};

}  // namespace puzzles_test
