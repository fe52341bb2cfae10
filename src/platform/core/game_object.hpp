#pragma once
// GameObject: a named node of a scene with a tag, a layer, an active flag, a
// transform, ordered children and components (several of one type allowed).
// An object owns its children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/transform.hpp"

namespace wm {

class Scene;
class World;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::string& Tag() const { return m_tag; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }
  int Layer() const { return m_layer; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const { return m_activeInHierarchy; }
  // Switching on runs created (first time) and enabled hooks of the subtree at
  // once; switching off runs disabled hooks and ends routines and timed calls.
  void SetActive(bool active);

  Transform& GetTransform() { return m_transform; }
  const Transform& GetTransform() const { return m_transform; }
  World& GetWorld() const { return *m_world; }
  Scene* GetScene() const { return m_scene; }

  // --- hierarchy ---
  GameObject* Parent() const { return m_parent; }
  size_t ChildCount() const { return m_children.size(); }
  GameObject* Child(size_t i) const { return i < m_children.size() ? m_children[i].get() : nullptr; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return m_children; }
  size_t SiblingIndex() const;
  // Re-parents (null: becomes a root of its scene). Keeps the world pose unless
  // told otherwise. Appends as the last child.
  void SetParent(GameObject* parent, bool keepWorldPose = true);
  // A descendant by relative path "A/B/C".
  GameObject* Find(std::string_view path) const;
  // Path from the scene root, "Root/Child".
  std::string Path() const;
  bool IsDescendantOf(const GameObject& ancestor) const;

  // --- components ---
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Own components first, then the children's, depth first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : m_children)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->m_parent)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  // Adds a component. On a live, active object its created and enabled hooks run at once.
  template <typename T, typename... A>
  T& AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

 private:
  friend class World;
  friend class Scene;
  GameObject(World& world, std::string name);
  Component& Attach(std::unique_ptr<Component> c);
  void RefreshActiveInHierarchy(bool parentActive);

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : m_children) ch->CollectInChildren<T>(out, includeInactive);
  }

  World* m_world;
  Scene* m_scene = nullptr;
  GameObject* m_parent = nullptr;
  std::string m_name;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;
  bool m_live = false;  // hooks run (false while a scene or copy is being built)
  Transform m_transform{*this};
  std::vector<std::unique_ptr<GameObject>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace wm
