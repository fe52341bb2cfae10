/*
 * Walks a world's components once and turns them into flat arrays of posed draws plus one blended
 * screen effect. Gather dispatches on each component's type; AddMeshes expands a mesh component
 * into one draw per primitive, taking its model from FindModel. After the walk, Gather trims the
 * lights, blends the effects and sorts the meshes. The draw arrays are emptied at the start of
 * each Gather, while the model cache and the set of reported failures carry over between calls.
 */
#include "platform/render/render_list.hpp"

#include <algorithm>
#include <tuple>

#include "platform/core/content_error.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/physics/components/capsule_collider.hpp"
#include "platform/physics/components/sphere_collider.hpp"
#include "platform/render/effect_volume.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_library.hpp"
#include "platform/render/outline.hpp"

namespace wm {
namespace {

const Color kFallbackColor{0.5f, 0.5f, 0.5f, 1};
// Opaque draws are ordered front to back in steps this deep, by material within a step.
constexpr float kDepthStep = 2.0f;

// The size is scaled along the shape's own axes before any turn: under an object scale of {2, 1,
// 1}, a shape turned 90 degrees about Y still stretches along its own X.
ShapeDraw Pose(const ShapeRenderer& r) {
  const Transform& t = r.GetTransform();
  return {r.shape,          t.TransformPoint(r.center), t.Rotation() * Quat::Euler(r.rotation),
          Scale(t.LossyScale(), r.size), r.color, r.emissive};
}

bool ShapeSeen(const ShapeDraw& s, const ViewVolume& view) {
  // Half the diagonal reaches every corner: a unit cube gives about 0.87 on each axis. The test
  // may keep a shape just outside the view, but turning a shape can't make it vanish early.
  Vec3 half = Vec3::One() * (0.5f * s.size.Length());  // the shape's sphere, whatever its turn
  return view.Overlaps(s.position - half, s.position + half);
}

bool IsVisual(const Component& c) {
  return &c.GetType() == &ShapeRenderer::StaticType() || &c.GetType() == &MeshRenderer::StaticType();
}

// Searches depth first from the object itself and stops at the first renderer. It doesn't ask
// whether that renderer is enabled, so a disabled one still keeps the fallback box away.
bool HasVisualBelow(const GameObject& o) {
  for (auto& c : o.Components())
    if (IsVisual(*c)) return true;
  for (auto& child : o.Children())
    if (HasVisualBelow(*child)) return true;
  return false;
}

Vec3 LitColor(const Light& light) {
  return Vec3{light.color.r, light.color.g, light.color.b} * light.intensity;
}

}  // namespace

// Returns null for a model that failed to load. The failed path is remembered, so a bad file is
// tried and logged once rather than every frame. The raw pointer stays good because m_models keeps
// the shared_ptr and nothing here erases it.
const Model* RenderList::FindModel(const std::string& path) {
  if (auto it = m_models.find(path); it != m_models.end()) return it->second.get();
  if (m_broken.count(path)) return nullptr;
  try {
    auto model = ModelLibrary::Get(path);
    return m_models.emplace(path, std::move(model)).first->second.get();
  } catch (const ContentError& e) {
    Log::Error("Model {} is not drawn: {}", path, e.what());
    m_broken.insert(path);
    return nullptr;
  }
}

void RenderList::AddMeshes(const MeshRenderer& r, const ViewVolume& view, std::vector<MeshDraw>& out, bool cull) {
  const Model* model = FindModel(r.model);
  if (!model) return;
  int32_t root = -1;
  if (!r.node.empty()) {
    root = model->FindNode(r.node);
    if (root < 0) {
      // The joined key shares m_broken with plain model paths. Insertion succeeds once per model
      // and node, so the log names just the first object that asked.
      if (m_broken.insert(r.model + "#" + r.node).second)
        Log::Error("Model {} has no node '{}' (object '{}')", r.model, r.node, r.GetGameObject().Path());
      return;
    }
  }
  const Transform& t = r.GetTransform();
  // The rightmost placement applies first: with the object at x 10 and scale 2, an offset of x 1
  // lands at x 12.
  Mat4 placed = Multiply(Compose(t.Position(), t.Rotation(), t.LossyScale()),
                         Compose(r.offset, Quat::Euler(r.rotation), r.scale));
  Vec3 lamp;
  if (const Light* l = r.switchLight.Get(); l && l->IsLit()) lamp = LitColor(*l);
  const uint64_t owner = r.GetHandle().Packed();
  // Nodes come parents first: a node is in the subtree when its parent is (or it is the root).
  thread_local std::vector<uint8_t> inside;
  inside.assign(model->nodes.size(), root < 0 ? 1 : 0);
  for (size_t i = 0; i < model->nodes.size(); ++i) {
    const ModelNode& n = model->nodes[i];
    // With root 2, node 3 under 2 and node 4 under 3 are both marked, while node 5 under 0 stays
    // out. The mark is set before the mesh test, so a node without a mesh still passes it on to
    // its children.
    if (root >= 0) inside[i] = int32_t(i) == root || (n.parent >= 0 && inside[size_t(n.parent)]);
    if (!inside[i] || n.mesh < 0 || size_t(n.mesh) >= model->meshes.size()) continue;
    const ModelMesh& mesh = model->meshes[size_t(n.mesh)];
    const bool skinned = mesh.skinned && model->HasSkin();
    // A skinned mesh is placed by its joints, which already hold the nodes above them.
    Mat4 world = skinned ? placed : Multiply(placed, n.world);
    const ModelMatrix* bones = nullptr;
    // A pose bound to a different model, or to none, has no palette for these joints, so the
    // model's rest palette stands in.
    if (skinned) bones = r.pose.GetModel() == model ? r.pose.Palette().data() : model->skin.restPalette.data();
    for (size_t p = 0; p < mesh.primitives.size(); ++p) {
      MeshDraw d;
      d.model = model;
      d.mesh = n.mesh;
      d.primitive = int32_t(p);
      d.world = world;
      TransformBounds(world, mesh.primitives[p].bounds.min, mesh.primitives[p].bounds.max, d.boundsMin, d.boundsMax);
      if (skinned) {
        d.bones = bones;
        d.boneCount = int32_t(model->skin.joints.size());
        d.boundsMin = d.boundsMin - Vec3::One() * kPoseReach;
        d.boundsMax = d.boundsMax + Vec3::One() * kPoseReach;
      }
      if (cull && !view.Overlaps(d.boundsMin, d.boundsMax)) continue;
      d.distance = Distance((d.boundsMin + d.boundsMax) * 0.5f, view.eye);
      // At 0.01, a box 50 units away needs a diagonal of at least 0.5 to stay. At 0 the test never
      // holds.
      if (cull && (d.boundsMax - d.boundsMin).Length() < minApparentSize * d.distance) continue;
      d.tint = r.tint;
      d.switchLight = lamp;
      d.castShadows = r.castShadows;
      d.owner = owner;
      out.push_back(d);
    }
  }
}

// The eye is still needed for distances, light ranking and carried lights. The apparent-size test
// in AddMeshes remains in force here if minApparentSize is set.
void RenderList::Gather(const World& world, Vec3 eye) {
  ViewVolume all;
  all.eye = eye;
  Gather(world, all);
}

void RenderList::Gather(const World& world, const ViewVolume& view) {
  meshes.clear();
  shapes.clear();
  lights.clear();
  carried = {};
  outlines.clear();
  outlineShapes.clear();
  outlineMeshes.clear();
  // Types are compared by their registered records: far cheaper than a cast per component.
  const RecordType& shapeType = ShapeRenderer::StaticType();
  const RecordType& meshType = MeshRenderer::StaticType();
  const RecordType& lightType = Light::StaticType();
  const RecordType& outlineType = Outline::StaticType();
  const RecordType& colliderType = Collider::StaticType();
  const RecordType& effectType = EffectVolume::StaticType();
  thread_local std::vector<const EffectVolume*> effects;
  effects.clear();
  // An outline's tree, shapes and meshes alike, uncut by the view (a rim may reach past it).
  auto collectOutlined = [&](auto& self, const GameObject& o) -> void {
    if (!o.ActiveInHierarchy()) return;
    for (auto& c : o.Components()) {
      if (!c->IsActiveAndEnabled()) continue;
      if (&c->GetType() == &shapeType) outlineShapes.push_back(Pose(static_cast<const ShapeRenderer&>(*c)));
      else if (&c->GetType() == &meshType && static_cast<const MeshRenderer&>(*c).IsShown())
        AddMeshes(static_cast<const MeshRenderer&>(*c), view, outlineMeshes, false);
    }
    for (auto& child : o.Children()) self(self, *child);
  };
  world.ForEachComponent(false, [&](Component& c) {
    if (!c.IsActiveAndEnabled()) return true;
    const RecordType& type = c.GetType();
    if (&type == &meshType) {
      auto& r = static_cast<MeshRenderer&>(c);
      if (r.IsShown()) AddMeshes(r, view, meshes, true);
    } else if (&type == &shapeType) {
      ShapeDraw d = Pose(static_cast<ShapeRenderer&>(c));
      if (ShapeSeen(d, view)) shapes.push_back(d);
    } else if (&type == &lightType) {
      auto& light = static_cast<Light&>(c);
      if (!light.IsLit() || light.lightType == LightType::Directional) return true;
      Vec3 p = c.GetTransform().Position();
      // A light 0.8 away gives 0.64, below 1, so its colour joins the sum and its position and
      // range are dropped. Lights aren't tested against the view, since one outside it can still
      // light what is inside.
      if ((p - view.eye).SqrLength() < kCarriedReach * kCarriedReach) carried = carried + LitColor(light);
      else lights.push_back({p, LitColor(light), light.range});
    } else if (&type == &effectType) {
      if (static_cast<EffectVolume&>(c).BlendWeight() > 0) effects.push_back(static_cast<EffectVolume*>(&c));
    } else if (&type == &outlineType) {
      auto& outline = static_cast<Outline&>(c);
      // Start indices are taken before the tree is walked and counts after: if outlineMeshes held
      // 5 draws and 3 were added, the run is 5 and 3. Indices survive the vectors growing, where
      // pointers wouldn't. An object below two outlines is listed in both runs.
      OutlineDraw d{outline.color, outline.width, uint32_t(outlineShapes.size()), 0, uint32_t(outlineMeshes.size()), 0};
      collectOutlined(collectOutlined, c.GetGameObject());
      d.shapeCount = uint32_t(outlineShapes.size()) - d.firstShape;
      d.meshCount = uint32_t(outlineMeshes.size()) - d.firstMesh;
      if (d.shapeCount + d.meshCount > 0) outlines.push_back(d);
    } else if (auto* col = fallbackBoxes && type.IsA(colliderType) ? static_cast<Collider*>(&c) : nullptr;
               col && !col->isTrigger) {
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
        d.size = t.LossyScale() * (2 * sphere->radius);
      } else if (auto* cap = dynamic_cast<CapsuleCollider*>(col)) {
        d.shape = ShapeKind::Capsule;
        d.position = t.TransformPoint(cap->center);
        d.size = Scale(t.LossyScale(), {2 * cap->radius, cap->height, 2 * cap->radius});
      } else {
        return true;
      }
      if (ShapeSeen(d, view)) shapes.push_back(d);
    }
    return true;
  });
  if (int(lights.size()) > kMaxLights) {
    // This only partitions: the nearest eight come first in no particular order, which is enough
    // for the cut and cheaper than a full sort.
    std::nth_element(lights.begin(), lights.begin() + kMaxLights, lights.end(), [&](const LightDraw& a, const LightDraw& b) {
      return (a.position - view.eye).SqrLength() < (b.position - view.eye).SqrLength();
    });
    lights.resize(kMaxLights);
  }
  // Effects: the higher priority blends over the lower.
  std::stable_sort(effects.begin(), effects.end(), [](auto* a, auto* b) { return a->priority < b->priority; });
  effect = {};
  for (const EffectVolume* e : effects) {
    float w = e->BlendWeight(), a = Clamp01(e->tint.a) * w;
    Vec3 tint{e->tint.r, e->tint.g, e->tint.b};
    // Two volumes of strength 0.5 give 1 - 0.5 * 0.5 = 0.75, with the tint one third the first and
    // two thirds the second. A total of 0 skips the division.
    float total = 1 - (1 - effect.tintStrength) * (1 - a);
    if (total > 0) effect.tint = (effect.tint * (effect.tintStrength * (1 - a)) + tint * a) * (1 / total);
    effect.tintStrength = total;
    effect.vignette += (Clamp01(e->vignette) - effect.vignette) * w;
  }
  // Opaque first, front to back in coarse steps, by material within a step; blended last,
  // back to front.
  auto blended = [](const MeshDraw& d) {
    const ModelPrimitive& p = d.model->meshes[size_t(d.mesh)].primitives[size_t(d.primitive)];
    return p.material >= 0 && d.model->materials[size_t(p.material)].alphaMode == AlphaMode::Blend;
  };
  auto key = [&](const MeshDraw& d) {
    bool b = blended(d);
    // Negating the blended step puts far before near: distances 10 and 5 give -160 and -80. Opaque
    // distances 5 and 7.9 give steps 2 and 3. False sorts before true, so the opaque group leads.
    int step = b ? -int(d.distance * 16) : int(d.distance / kDepthStep);
    const ModelPrimitive& p = d.model->meshes[size_t(d.mesh)].primitives[size_t(d.primitive)];
    return std::make_tuple(b, step, d.model, p.material);
  };
  std::sort(meshes.begin(), meshes.end(), [&](const MeshDraw& a, const MeshDraw& b) { return key(a) < key(b); });
}

}  // namespace wm
