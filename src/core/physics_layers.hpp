#pragma once
// The game's named physics layers and the pairs of them that never meet, from the
// project settings asset "ProjectSettings/PhysicsLayers". Applied once at start-up;
// a scene's own "ignoreLayers" setting still replaces the pairs while it is active.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/reflect.hpp"

namespace wm {
class World;
}

struct PhysicsLayer {
  WM_RECORD(PhysicsLayer)
  std::string name;
  int layer = 0;
};

struct IgnoredLayerPair {
  WM_RECORD(IgnoredLayerPair)
  std::string first;
  std::string second;
};

struct PhysicsLayers {
  WM_RECORD(PhysicsLayers)
  std::vector<PhysicsLayer> layers;
  std::vector<IgnoredLayerPair> ignoreCollisions;

  static constexpr const char* kResourcePath = "ProjectSettings/PhysicsLayers";

  // The layer of that name; -1 when the settings name none.
  int LayerOf(std::string_view name) const;

  // Loads the asset and hands its pairs to the world's physics. A missing asset is reported
  // (every layer collides); a layer outside 0..31, a name given twice or a pair naming an
  // unknown layer is a content error as the file is read.
  static void Apply(wm::World& world);
  // The loaded settings' layer of that name (-1 when missing).
  static int Layer(std::string_view name);
};
