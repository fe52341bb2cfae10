/*
 * Adds the "tester" script command, which drives the same jumps as the panel's rows without a tap.
 * After the permission check it marks the recording, finds the scene's TesterKey and hands over to
 * it, to CheatingItem::StartProcess or to the OnTelePort signal. A refusal that was logged still
 * returns true; false is left for arguments that do not parse or name no command.
 */
#include "tester/tester_commands.hpp"

#include <charconv>
#include <string>
#include <vector>

#include "tester/tester_mark.hpp"
#include "platform/app/input_journal.hpp"
#include "platform/app/scripted_input.hpp"
#include "platform/core/world.hpp"
#include "tester/cheating_item.hpp"
#include "tester/cheating_manager.hpp"
#include "tester/tester_key.hpp"

namespace {

// The whole text must be a number from 1 up: "3" passes, while "3x", "0", "-1" and an overflowing
// number do not.
bool ParseRow(const std::string& text, int& row) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row);
  return error == std::errc() && end == text.data() + text.size() && row >= 1;
}

}  // namespace

void AddTesterCommands(wm::World& world, wm::ScriptedInput& script) {
  script.AddCommand("tester", [&world](const std::vector<std::string>& a) {
    if (!TesterKey::allowed) {
      wm::Log::Error("tester: the tester's commands need --tester");
      return true;
    }
    // Marked before the arguments are read, so a command that then fails has marked the run too.
    world.GetSystem<wm::InputJournal>().Mark(kTesterMark);
    TesterKey* key = world.FindObjectOfType<TesterKey>(true);
    if (a.size() == 1 && a[0] == "panel") {
      if (key) key->Toggle();
      else wm::Log::Error("tester: this scene has no tester's panel");
      return true;
    }
    int row = 0;
    if (a.size() != 2 || !ParseRow(a[1], row)) return false;
    if (a[0] == "process") {
      CheatingItem::StartProcess(row);
      return true;
    }
    if (a[0] != "teleport") return false;
    CheatingManager* panel = key ? key->Manager() : nullptr;
    wm::GameObject* places = panel ? panel->pointToTele.Get() : nullptr;
    if (!places || row > static_cast<int>(places->ChildCount())) {
      wm::Log::Error("tester: no teleport place {}", row);
      return true;
    }
    // Rows count from 1 and children from 0: "teleport 3" takes Children()[2].
    const wm::GameObject& place = *places->Children()[row - 1];
    const wm::Vec3 at = place.GetTransform().Position();
    wm::Log::Info("Tester: teleport to {} ({:.2f}, {:.2f}, {:.2f})", place.Name(), at.x, at.y, at.z);
    CheatingItem::OnTelePort.Raise(at);
    return true;
  });
}
