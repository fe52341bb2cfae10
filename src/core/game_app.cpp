#include "core/game_app.hpp"

#include "core/physics_layers.hpp"

wm::AppOptions GameAppOptions() {
  wm::AppOptions options;
  options.title = "Wraithmoor";
  options.logName = "wraithmoor";
  options.startScene = "Startup";
  return options;
}

void PrepareGameWorld(wm::World& world) { PhysicsLayers::Apply(world); }
