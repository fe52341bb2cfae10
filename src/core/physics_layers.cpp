/*
 * Resolves the layer names of the settings asset to numbers and gives the physics system the pairs
 * that must not collide. Apply loads the asset, looks up both names of each pair through LayerOf
 * and hands over the finished list in one call. Layer loads the same asset for a single lookup.
 */
#include "core/physics_layers.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/io/resources.hpp"
#include "platform/physics/components/physics_system.hpp"

WM_REGISTER_RECORD(PhysicsLayer) { r.Field("name", &PhysicsLayer::name).Field("layer", &PhysicsLayer::layer); }

WM_REGISTER_RECORD(IgnoredLayerPair) {
  r.Field("first", &IgnoredLayerPair::first).Field("second", &IgnoredLayerPair::second);
}

WM_REGISTER_RECORD(PhysicsLayers) {
  r.Field("layers", &PhysicsLayers::layers).Field("ignoreCollisions", &PhysicsLayers::ignoreCollisions);
}

// Searches in list order, so the first entry wins when a name appears twice.
int PhysicsLayers::LayerOf(std::string_view name) const {
  for (const PhysicsLayer& l : layers)
    if (l.name == name) return l.layer;
  return -1;
}

void PhysicsLayers::Apply(wm::World& world) {
  auto settings = wm::Resources::Load<PhysicsLayers>(kResourcePath);
  if (!settings) {
    wm::Log::Error("{}: the project's physics layers are missing; every layer collides",
                   wm::Resources::FilePath(kResourcePath));
    // Leaves before SetProjectIgnoredLayers, so this call changes nothing in the physics system.
    return;
  }
  std::vector<wm::LayerPair> pairs;
  for (const IgnoredLayerPair& p : settings->ignoreCollisions) {
    int a = settings->LayerOf(p.first), b = settings->LayerOf(p.second);
    // One unknown name drops the whole pair, so no negative layer number is passed on.
    if (a < 0 || b < 0)
      wm::Log::Error("{}: ignoreCollisions names an unknown layer ('{}', '{}')",
                     wm::Resources::FilePath(kResourcePath), p.first, p.second);
    else
      pairs.emplace_back(a, b);
  }
  world.GetSystem<wm::PhysicsSystem>().SetProjectIgnoredLayers(std::move(pairs));
}

int PhysicsLayers::Layer(std::string_view name) {
  auto settings = wm::Resources::Load<PhysicsLayers>(kResourcePath);
  return settings ? settings->LayerOf(name) : -1;
}
