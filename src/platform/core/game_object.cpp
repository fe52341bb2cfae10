/*
 * Implements the hierarchy edits of a scene object: switching it on or off, moving it under
 * another parent, finding descendants and attaching components. Ownership follows the tree, as
 * each parent, or the scene for a root, holds its children by unique_ptr. Tag, parent and
 * component changes are reported through HierarchyChanged. Once an object is live, changes to its
 * effective active state go to the world; before that only the cached flags are updated.
 */
#include "platform/core/game_object.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wm {

GameObject::GameObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {}

// Without this body, members would go in reverse declaration order, components before children.
GameObject::~GameObject() {
  // Children and components go first; their slots are released with them.
  m_children.clear();
  m_components.clear();
}

void GameObject::SetTag(std::string tag) {
  m_tag = std::move(tag);
  m_world->HierarchyChanged();
}

void GameObject::SetLayer(int layer) { m_layer = std::clamp(layer, 0, 31); }

void GameObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  if (!m_live) {
    RefreshActiveInHierarchy(m_parent ? m_parent->m_activeInHierarchy : true);
    return;
  }
  m_world->ApplyActiveChange(*this);
}

// Recomputes the cached flag down the whole subtree and runs no hooks.
void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  m_activeInHierarchy = parentActive && m_activeSelf;
  for (auto& c : m_children) c->RefreshActiveInHierarchy(m_activeInHierarchy);
}

size_t GameObject::SiblingIndex() const {
  const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
  for (const GameObject* o = this; o; o = o->m_parent)
    if (o == &ancestor) return true;
  return false;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
  if (parent == m_parent) return;
  if (parent && parent->IsDescendantOf(*this)) {
    Log::Error("Cannot parent '{}' under its own descendant '{}'", m_name, parent->m_name);
    return;
  }
  // Read before m_parent changes, while the old parent still defines the world pose.
  Vec3 pos = m_transform.Position();
  Quat rot = m_transform.Rotation();
  Vec3 scale = m_transform.LossyScale();

  auto& from = m_parent ? m_parent->m_children : m_scene->m_roots;
  std::unique_ptr<GameObject> self;
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->get() == this) {
      // Ownership moves to self first, so the erase drops an empty pointer and not this object.
      self = std::move(*it);
      from.erase(it);
      break;
    }
  }
  m_parent = parent;
  if (parent) {
    Scene* scene = parent->m_scene;
    std::function<void(GameObject&)> setScene = [&](GameObject& o) {
      o.m_scene = scene;
      for (auto& c : o.m_children) setScene(*c);
    };
    setScene(*self);
    parent->m_children.push_back(std::move(self));
  } else {
    m_scene->m_roots.push_back(std::move(self));
  }
  m_world->HierarchyChanged();
  if (keepWorldPose) {
    m_transform.SetPosition(pos);
    m_transform.SetRotation(rot);
    Vec3 ps = parent ? parent->GetTransform().LossyScale() : Vec3::One();
    // A parent scale near zero divides by 1 instead: world scale 6 under a parent scale of 2 gives
    // local 3, under 0 it gives 6.
    auto safe = [](float v) { return std::fabs(v) < 1e-9f ? 1.0f : v; };
    m_transform.SetLocalScale({scale.x / safe(ps.x), scale.y / safe(ps.y), scale.z / safe(ps.z)});
  }
  bool wasActive = m_activeInHierarchy;
  bool parentActive = parent ? parent->m_activeInHierarchy : true;
  // Only a live object whose effective state flips goes through the world.
  if (m_live && wasActive != (parentActive && m_activeSelf)) {
    m_world->ApplyActiveChange(*this);
  } else {
    RefreshActiveInHierarchy(parentActive);
  }
}

GameObject* GameObject::Find(std::string_view path) const {
  if (path.empty()) return const_cast<GameObject*>(this);
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& c : m_children) {
    if (c->m_name != head) continue;
    if (slash == std::string_view::npos) return c.get();
    // A failed branch falls through to the next sibling, so with two children named "A", "A/B" is
    // found under either.
    if (GameObject* found = c->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::string GameObject::Path() const {
  return m_parent ? m_parent->Path() + "/" + m_name : m_name;
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  c->m_owner = this;
  // Cached before ComponentAdded, so the world sees the hook bits already set.
  c->m_hooks = c->GetType().hooks;
  m_components.push_back(std::move(c));
  m_world->HierarchyChanged();
  if (m_live) m_world->ComponentAdded(ref);
  return ref;
}

}  // namespace wm
