/*
 * Turns a world into flat lists of draw records in one pass over its components. Active components
 * are sorted by type record into shapes, lights or outlines, and a solid collider with no visual
 * on or below its object becomes a grey shape of its own kind. Outlines refer to runs in a shared
 * shape list, and the lights are cut to the nearest few once the pass is done.
 */
#include "platform/render/render_list.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/physics/components/capsule_collider.hpp"
#include "platform/physics/components/sphere_collider.hpp"
#include "platform/render/light.hpp"
#include "platform/render/outline.hpp"

namespace wm {
namespace {

const Color kFallbackColor{0.5f, 0.5f, 0.5f, 1};

ShapeDraw Pose(const ShapeRenderer& r) {
  const Transform& t = r.GetTransform();
  return {r.shape,          t.TransformPoint(r.center), t.Rotation() * Quat::Euler(r.rotation),
          Scale(t.LossyScale(), r.size), r.color, r.emissive};
}

// Tests for presence, not visibility: a disabled ShapeRenderer still counts, so hiding a model
// does not bring up its collider's grey shape.
bool HasVisualBelow(const GameObject& o) {
  for (auto& c : o.Components())
    if (&c->GetType() == &ShapeRenderer::StaticType()) return true;
  for (auto& child : o.Children())
    if (HasVisualBelow(*child)) return true;
  return false;
}

// An inactive object ends the descent for its whole subtree, while a disabled renderer is passed
// over and the children are still visited.
void CollectOutlined(const GameObject& o, std::vector<ShapeDraw>& out) {
  if (!o.ActiveInHierarchy()) return;
  for (auto& c : o.Components())
    if (&c->GetType() == &ShapeRenderer::StaticType() && c->IsActiveAndEnabled())
      out.push_back(Pose(static_cast<const ShapeRenderer&>(*c)));
  for (auto& child : o.Children()) CollectOutlined(*child, out);
}

}  // namespace

void RenderList::Gather(const World& world, Vec3 eye) {
  shapes.clear();
  lights.clear();
  outlines.clear();
  outlineShapes.clear();
  // Types are compared by their registered records: far cheaper than a cast per component.
  const RecordType& shapeType = ShapeRenderer::StaticType();
  const RecordType& lightType = Light::StaticType();
  const RecordType& outlineType = Outline::StaticType();
  const RecordType& colliderType = Collider::StaticType();
  world.ForEachComponent(false, [&](Component& c) {
    if (!c.IsActiveAndEnabled()) return true;
    const RecordType& type = c.GetType();
    if (&type == &shapeType) {
      shapes.push_back(Pose(static_cast<ShapeRenderer&>(c)));
    } else if (&type == &lightType) {
      auto& light = static_cast<Light&>(c);
      if (light.IsLit() && light.lightType != LightType::Directional)
        lights.push_back({c.GetTransform().Position(),
                          Vec3{light.color.r, light.color.g, light.color.b} * light.intensity, light.range});
    } else if (&type == &outlineType) {
      auto& outline = static_cast<Outline&>(c);
      // The run starts at the current end of the list: with 5 shapes stored and 3 more collected,
      // firstShape is 5 and shapeCount 3. Indices stay valid when the vector grows and moves its
      // storage.
      OutlineDraw d{outline.color, outline.width, uint32_t(outlineShapes.size()), 0};
      CollectOutlined(c.GetGameObject(), outlineShapes);
      d.shapeCount = uint32_t(outlineShapes.size()) - d.firstShape;
      if (d.shapeCount > 0) outlines.push_back(d);
    } else if (auto* col = type.IsA(colliderType) ? static_cast<Collider*>(&c) : nullptr; col && !col->isTrigger) {
      const GameObject& o = c.GetGameObject();
      if (HasVisualBelow(o)) return true;
      const Transform& t = o.GetTransform();
      ShapeDraw d{ShapeKind::Box, {}, t.Rotation(), {}, kFallbackColor, {0, 0, 0, 0}, true};
      if (auto* box = dynamic_cast<BoxCollider*>(col)) {
        d.position = t.TransformPoint(box->center);
        d.size = Scale(t.LossyScale(), box->size);
      } else if (auto* sphere = dynamic_cast<SphereCollider*>(col)) {
        d.shape = ShapeKind::Sphere;
        d.position = t.TransformPoint(sphere->center);
        // Sizes are full extents, so the radius is doubled: radius 0.5 at scale 1 gives (1, 1, 1).
        d.size = t.LossyScale() * (2 * sphere->radius);
      } else if (auto* cap = dynamic_cast<CapsuleCollider*>(col)) {
        d.shape = ShapeKind::Capsule;
        d.position = t.TransformPoint(cap->center);
        d.size = Scale(t.LossyScale(), {2 * cap->radius, cap->height, 2 * cap->radius});
      } else {
        return true;
      }
      shapes.push_back(d);
    }
    return true;
  });
  if (int(lights.size()) > kMaxLights) {
    // A partial sort is enough: it brings the kMaxLights nearest to the front in no particular
    // order, and squared distances rank the same as true ones. The size check above keeps the nth
    // position on a real element.
    std::nth_element(lights.begin(), lights.begin() + kMaxLights, lights.end(), [&](const LightDraw& a, const LightDraw& b) {
      return (a.position - eye).SqrLength() < (b.position - eye).SqrLength();
    });
    lights.resize(kMaxLights);
  }
}

}  // namespace wm
