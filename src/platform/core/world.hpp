#pragma once
// World: the loaded scenes, the persistent scene, the clock, the random
// generator, routines and timed calls, and the frame loop.
//
// A frame, in order:
//  1. input (systems' OnInput);
//  2. fixed steps for as much scaled time as is owed: components' OnPhysicsStep,
//     then the systems' fixed step (physics simulation and its notifications);
//  3. the hand-back of finished background jobs (JobQueue::HandBack); first-frame
//     hooks of components created in an earlier frame, then every OnFrame, in a
//     stable order;
//  4. due routines (next frame, seconds, until) and timed calls; delayed
//     destructions; systems advance (agents, animation, tweens);
//  5. late steps; a sweep of destroyed objects;
//  6. drawing; end-of-frame routines; a sweep; then a finished scene load is
//     activated (old scenes destroyed, the new one created and enabled, the
//     scene-loaded notification raised) and a last sweep runs.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/signal.hpp"
#include "platform/core/time.hpp"

namespace wm {

class World {
 public:
  explicit World(uint64_t seed = 0x5eed);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that game code's static helpers (Time, Random, Destroy, finds) act on.
  static World& Current();
  static bool HasCurrent();
  void MakeCurrent();

  TimeState& GetTime() { return m_time; }
  const TimeState& GetTime() const { return m_time; }
  RandomGenerator& Rng() { return m_rng; }

  // --- scenes ---
  Scene& CreateScene(std::string name);
  // The most recently added non-persistent scene, or null.
  Scene* ActiveScene() const;
  Scene& PersistentScene() { return *m_persistent; }
  std::vector<Scene*> LoadedScenes() const;  // loaded scenes, then the persistent one
  // Destroys every loaded (non-persistent) scene now, running destruction hooks.
  void UnloadScenes();
  // Moves a root object (and its subtree) into the persistent scene.
  void MarkPersistent(GameObject& root);
  // Raised after a loaded scene's objects are created and enabled, before their first frame.
  Signal<Scene&> OnSceneLoaded;

  // --- objects ---
  // A live object: its components' hooks run as they are added. `parent` null: a
  // root of `scene` (default: the active scene, else the persistent one).
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr, Scene* scene = nullptr);
  // An object under construction: no hooks run until Activate() on its root.
  GameObject& CreateDormantObject(std::string name, GameObject* parent, Scene* scene);
  // Runs created, then enabled hooks on the active part of a constructed tree.
  void Activate(GameObject& root) { Activate(std::vector<GameObject*>{&root}); }
  // The same over several trees at once: every created hook before any enabled one.
  void Activate(const std::vector<GameObject*>& roots);
  // Tells the systems, then raises OnSceneLoaded (the scene loader calls this).
  void NotifySceneActivated(Scene& scene);
  // Marks for destruction at the next sweep (after `delay` seconds of game time).
  void Destroy(Object* object, float delay = 0);
  // Copies a template tree: fields copied, references inside the tree remapped
  // to the copy; name and active flag kept. Hooks run at once on the copy.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  // Copies a tree without activating it (the caller calls Activate).
  GameObject* CloneDormant(const GameObject& original, GameObject* parent, Scene* scene);

  // --- finding (hierarchy order across loaded scenes, then the persistent one;
  // an object's own components before its children's) ---
  // The walks visit the whole hierarchy. The finds below answer from an index of what a
  // walk over every object found, kept per type and per tag until the hierarchy changes
  // (an object or component added or removed, a re-parenting, a scene, a tag), so a
  // steady frame walks nothing.
  void ForEachComponent(bool includeInactive, const std::function<bool(Component&)>& visit) const;
  void ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const IndexedComponent& c : ComponentsOfType(typeid(T), &CastTo<T>))
      if (includeInactive || c.owner->m_activeInHierarchy) out.push_back(static_cast<T*>(c.cast));
    return out;
  }
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const IndexedComponent& c : ComponentsOfType(typeid(T), &CastTo<T>))
      if (includeInactive || c.owner->m_activeInHierarchy) return static_cast<T*>(c.cast);
    return nullptr;
  }
  // Visits the components FindObjectsOfType would return, in its order, until `visit`
  // returns false. The hierarchy must not change during the visit.
  template <typename T, typename F>
  void ForEachOfType(bool includeInactive, F&& visit) const {
    for (const IndexedComponent& c : ComponentsOfType(typeid(T), &CastTo<T>))
      if ((includeInactive || c.owner->m_activeInHierarchy) && !visit(*static_cast<T*>(c.cast))) return;
  }
  // Whole-hierarchy walks so far (for tests and diagnostics).
  uint64_t HierarchyWalks() const { return m_hierarchyWalks; }
  GameObject* FindWithTag(std::string_view tag, bool includeInactive = false) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag, bool includeInactive = false) const;
  // An active object by name, or by path "Root/Child".
  GameObject* Find(std::string_view nameOrPath) const;

  // --- the frame ---
  void Frame(float unscaledDeltaTime);
  // Runs OnAppQuit on every live component, scenes intact.
  void Quit();
  bool QuitRequested() const { return m_quitRequested; }
  void RequestQuit() { m_quitRequested = true; }
  // A callback run at the end of the frame, where a finished scene load is activated.
  void SetPendingActivation(std::function<void()> activate) { m_pendingActivation = std::move(activate); }

  // --- engine systems ---
  template <typename T>
  T& GetSystem() {
    if (T* s = FindSystem<T>()) return *s;
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    AddSystem(std::type_index(typeid(T)), std::move(owned));
    return ref;
  }
  template <typename T>
  T* FindSystem() const {
    for (auto& s : m_systems)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
    return nullptr;
  }
  void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);

  // --- routines and timed calls (used through Component) ---
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(Component& owner);
  void Invoke(Component& owner, const std::string& name, float delay, float rate, std::function<void()> fn);
  void CancelInvoke(Component& owner, const std::string* name);
  bool IsInvoking(const Component& owner, const std::string& name) const;

  // Counts for tests and diagnostics.
  size_t RunningComponentCount() const;
  size_t RoutineCount() const;

 private:
  friend class GameObject;
  friend class Component;
  friend struct detail::WaitAwaiter;

  struct RoutineEntry {
    RoutineId id;
    Component* owner;
    Routine::Handle handle;
    bool stopped = false;
    bool running = false;
  };
  struct InvokeEntry {
    Component* owner;
    std::string name;
    double due;
    float rate;  // < 0: once
    std::function<void()> fn;
    bool cancelled = false;
  };
  struct DelayedDestroy {
    ObjectHandle target;
    double due;
  };
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };

  // One component the index holds: its object and the component cast to the type asked for.
  struct IndexedComponent {
    const GameObject* owner;
    void* cast;
  };
  struct TypeIndexEntry {
    uint64_t version = ~uint64_t{0};
    std::vector<IndexedComponent> items;
  };
  struct TagIndexEntry {
    uint64_t version = ~uint64_t{0};
    std::vector<GameObject*> items;
  };
  template <typename T>
  static void* CastTo(Component& c) {
    return dynamic_cast<T*>(&c);
  }
  const std::vector<IndexedComponent>& ComponentsOfType(std::type_index type, void* (*cast)(Component&)) const;
  const std::vector<GameObject*>& ObjectsWithTag(std::string_view tag) const;
  void HierarchyChanged() { ++m_hierarchyVersion; }

  GameObject& NewObject(std::string name, GameObject* parent, Scene* scene, bool live);
  void ApplyActiveChange(GameObject& object);
  void RunCreatedAndEnabled(const std::vector<Ref<Component>>& components);
  void StartRunning(Component& c);
  void StopRunning(Component& c);
  void ComponentAdded(Component& c);
  void EndOwnedWork(Component& c);
  void ResumeRoutines(bool endOfFrame);
  void RunInvokes();
  void RunDelayedDestroys();
  void Sweep();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void DestroyHooks(GameObject& object);
  void CompactStepLists();
  template <typename F>
  void ForEachSystem(F&& f);
  void AddToStepLists(Component& c);
  struct StepList;
  template <typename Call>
  void RunStep(StepList& list, const char* hook, Call call);
  bool Resume(RoutineEntry& e);
  void MarkStopped(RoutineEntry& e);

  TimeState m_time;
  RandomGenerator m_rng;
  double m_fixedAccumulator = 0;
  std::vector<std::unique_ptr<Scene>> m_scenes;
  std::unique_ptr<Scene> m_persistent;
  // Running components whose type overrides a step, in a stable order; null = removed.
  struct StepList {
    std::vector<Component*> items;
    bool dirty = false;
  };
  StepList m_frameList, m_lateList, m_physicsList;
  size_t m_runningCount = 0;
  std::vector<Ref<Component>> m_startQueue;
  std::vector<ObjectHandle> m_destroyQueue;
  std::vector<DelayedDestroy> m_delayedDestroys;
  std::vector<std::unique_ptr<RoutineEntry>> m_routines;
  RoutineId m_nextRoutineId = 0;
  std::vector<InvokeEntry> m_invokes;
  std::vector<SystemEntry> m_systems;
  bool m_systemsUnsorted = false;
  int m_systemWalks = 0;
  std::function<void()> m_pendingActivation;
  World* m_previousCurrent = nullptr;
  uint64_t m_hierarchyVersion = 0;
  mutable uint64_t m_hierarchyWalks = 0;
  mutable std::unordered_map<std::type_index, TypeIndexEntry> m_typeIndex;
  mutable std::map<std::string, TagIndexEntry, std::less<>> m_tagIndex;
  bool m_quitRequested = false;
};

// --- conveniences over the current world ---
inline void Destroy(Object* object, float delay = 0) { World::Current().Destroy(object, delay); }
inline GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr) {
  return World::Current().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr) {
  return World::Current().Instantiate(original, position, rotation, parent);
}
inline void DontDestroyOnLoad(GameObject& root) { World::Current().MarkPersistent(root); }
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Current().FindObjectsOfType<T>(includeInactive);
}
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace wm
