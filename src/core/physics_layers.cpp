#include "core/physics_layers.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/io/resources.hpp"
#include "platform/physics/physics_ids.hpp"
#include "platform/physics/components/physics_system.hpp"

WM_REGISTER_RECORD(PhysicsLayer) { r.Field("name", &PhysicsLayer::name).Field("layer", &PhysicsLayer::layer); }

WM_REGISTER_RECORD(IgnoredLayerPair) {
  r.Field("first", &IgnoredLayerPair::first).Field("second", &IgnoredLayerPair::second);
}

namespace {

// Each name is one layer of 0..31, given once (two names may share a layer); a pair names layers the file gives. The file is
// checked whole as it is read, so a mistake stops the game with the file's name instead of
// leaving a layer colliding that should not.
std::string CheckLayers(const PhysicsLayers& s) {
  for (size_t i = 0; i < s.layers.size(); ++i) {
    const PhysicsLayer& l = s.layers[i];
    const std::string at = "layers[" + std::to_string(i) + "]: ";
    if (l.name.empty()) return at + "the name is empty";
    if (l.layer < 0 || l.layer >= wm::kLayerCount)
      return at + "layer " + std::to_string(l.layer) + " of '" + l.name + "' is not from 0 to " + std::to_string(wm::kLayerCount - 1);
    for (size_t j = 0; j < i; ++j) {
      if (s.layers[j].name == l.name) return at + "the name '" + l.name + "' is given twice";
    }
  }
  for (size_t i = 0; i < s.ignoreCollisions.size(); ++i) {
    const IgnoredLayerPair& p = s.ignoreCollisions[i];
    for (const std::string* name : {&p.first, &p.second})
      if (s.LayerOf(*name) < 0)
        return "ignoreCollisions[" + std::to_string(i) + "]: names an unknown layer '" + *name + "'";
  }
  return {};
}

}  // namespace

WM_REGISTER_RECORD(PhysicsLayers) {
  r.Field("layers", &PhysicsLayers::layers).Field("ignoreCollisions", &PhysicsLayers::ignoreCollisions);
  r.Check(&CheckLayers);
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
    return;
  }
  std::vector<wm::LayerPair> pairs;
  for (const IgnoredLayerPair& p : settings->ignoreCollisions)  // names checked as the file was read
    pairs.emplace_back(settings->LayerOf(p.first), settings->LayerOf(p.second));
  world.GetSystem<wm::PhysicsSystem>().SetProjectIgnoredLayers(std::move(pairs));
}

int PhysicsLayers::Layer(std::string_view name) {
  auto settings = wm::Resources::Load<PhysicsLayers>(kResourcePath);
  return settings ? settings->LayerOf(name) : -1;
}
