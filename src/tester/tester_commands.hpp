#pragma once
// Script commands for testers (headless runs started with --tester):
//   tester panel          shows or hides the panel
//   tester teleport N     jumps to the panel's N-th place (1-based, in hierarchy order)
//   tester process N      starts process N of the panel's list (1 = meet mom ... 6 = ending)
namespace wm {
class ScriptedInput;
class World;
}  // namespace wm

void AddTesterCommands(wm::World& world, wm::ScriptedInput& script);
