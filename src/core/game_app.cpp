/*
 * Supplies the application's start options and applies the physics layers and comfort settings to
 * a new world. The headless options start from the ordinary ones, so title, log name and start
 * scene are the same in both.
 */
#include "core/game_app.hpp"

#include "core/physics_layers.hpp"
#include "ui/comfort_settings.hpp"

wm::AppOptions GameAppOptions() {
  wm::AppOptions options;
  options.title = "Wraithmoor";
  options.logName = "wraithmoor";
  options.startScene = "Startup";
  return options;
}

wm::AppOptions HeadlessGameOptions(const std::string& dataDir, const std::string& assetsDir, uint64_t seed,
                                   float fixedDt) {
  wm::AppOptions options = GameAppOptions();
  options.headless = true;
  options.dataDir = dataDir;
  options.assetsDir = assetsDir;
  options.seed = seed;
  options.fixedDt = fixedDt;
  return options;
}

void PrepareGameWorld(wm::World& world) {
  PhysicsLayers::Apply(world);
  ComfortSettings::Apply();
}
