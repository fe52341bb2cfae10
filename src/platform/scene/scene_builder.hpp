#pragma once
// Builds object trees from scene and prefab JSON. Everything is constructed and
// every field filled before any hook runs; references (written as paths) are
// resolved once the whole tree exists.
//
// An object:  { "name", "tag", "layer", "active", "position", "rotation" (Euler
//   degrees), "scale", "components": [ { "type": "BoxCollider", "enabled":
//   true, <fields> } ], "children": [ ... ] }
// A prefab instance: { "prefab": "Prefabs/Crate", <any object member above>,
//   "overrides": { "Model": { "active": false, "BoxCollider": { "size": [1,1,1] } } } }
// A prefab file (assets/resources/<path>.json): { "type": "Prefab", "object": { ... } }
// Paths in a scene file start at the scene's roots ("Level/Hall/Gate"); paths in
// a prefab file start at the prefab's root ("." is the root itself).
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/io/json.hpp"

namespace wm {

class SceneBuilder {
 public:
  SceneBuilder(World& world, std::string file) : m_world(world), m_file(std::move(file)) {}

  // Builds every object of a scene document into `scene` (dormant).
  void BuildScene(const Json& doc, Scene& scene);
  // Builds one object tree (dormant) under `parent`, or as a root of `scene`.
  GameObject& BuildObject(const Json& j, GameObject* parent, Scene* scene);
  // Builds a prefab by resource path (dormant).
  GameObject& BuildPrefab(const std::string& prefabPath, GameObject* parent, Scene* scene);
  // Resolves the collected references; call after building, before Activate.
  void ResolveReferences();
  const std::vector<GameObject*>& Roots() const { return m_roots; }
  // Objects built so far, prefab contents included.
  size_t ObjectCount() const { return m_objects; }
  // A scene (or one instanced prefab) expands to at most this many objects: nested prefabs
  // multiply, so a file of a few kilobytes could otherwise ask for millions (gigabytes) of them.
  static constexpr size_t kMaxObjects = 100000;

  // The scene's own "name" (or `fallback` when it has none); ContentError when the document is
  // not an object or the name not a string.
  static std::string SceneName(const Json& doc, const std::string& file, const std::string& fallback);

 private:
  // How deep the walk is: prefabs inside prefabs, and levels of children (through prefabs).
  struct Nesting {
    int prefabs = 0;
    int levels = 0;
  };
  struct PendingRef {
    RefBase* ref;
    std::string path;
    const FieldType* type;
    GameObject* base;  // prefab instance root, or null for scene paths
    Scene* scene;
    std::string where;
    std::string file;
  };
  GameObject& Build(const Json& j, GameObject* parent, Scene* scene, GameObject* fileBase, const std::string& file,
                    const std::string& parentPath, Nesting nesting);
  void Apply(const Json& j, GameObject& obj, GameObject* fileBase, const std::string& file, const std::string& path,
             bool allowComponents, Nesting nesting);
  void ApplyOverrides(const Json& overrides, GameObject& instance, GameObject* fileBase, const std::string& file,
                      const std::string& path, Nesting nesting);
  [[noreturn]] void Fail(const std::string& file, const std::string& path, const std::string& what) const;
  // Creates one dormant object, counted against kMaxObjects.
  GameObject& Create(const std::string& name, GameObject* parent, Scene* scene, const std::string& file,
                     const std::string& path);

  World& m_world;
  std::string m_file;
  std::vector<PendingRef> m_pending;
  std::vector<GameObject*> m_roots;
  size_t m_objects = 0;
};

// Builds a prefab by resource path and runs its hooks: a runtime copy of a template.
GameObject* InstantiatePrefab(const std::string& prefabPath, GameObject* parent = nullptr);

}  // namespace wm
