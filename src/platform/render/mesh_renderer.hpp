#pragma once
// MeshRenderer: how an object looks, as a model from a glTF file. Fields (scene files):
//   model        path of the .glb under the assets folder ("models/furniture/Bed.glb")
//   node         a node of the model to draw, with the nodes below it; empty: the whole model
//   offset       Vec3, where the model's origin sits in the object's local space
//   rotation     Vec3, Euler degrees turning the model about its origin
//   scale        Vec3, the model's scale along its own axes
//   tint         Color, multiplies the model's base colours (white: as authored)
//   switchLight  the Light whose baked contribution the model's lightmap alpha holds (a lamp
//                the game switches or flickers); none: the alpha is unused
//   castShadows  whether it casts a shadow from the carried lamp
// Drawn exactly while enabled in an active object; headless runs keep it as data only, and the
// file is read when a renderer first needs it (a missing or broken file is a content error then).
// A skinned model is drawn in `pose` when whatever animates it has bound the pose to that model,
// else in its rest pose.
// Final: the render list recognises it by its exact type.
#include <string>

#include "platform/core/engine.hpp"
#include "platform/render/light.hpp"
#include "platform/render/skeleton_pose.hpp"

namespace wm {

class MeshRenderer final : public Component {
  WM_COMPONENT(MeshRenderer, Component)
 public:
  std::string model;
  std::string node;
  Vec3 offset;
  Vec3 rotation;
  Vec3 scale{1, 1, 1};
  Color tint{1, 1, 1, 1};
  Ref<Light> switchLight;
  bool castShadows = true;
  SkeletonPose pose;  // not saved or copied: set each frame by an animation component

  bool IsShown() const { return IsActiveAndEnabled() && !model.empty(); }
};

}  // namespace wm
