/*
 * Runs a game world: owns its scenes and objects, takes components through their hooks, and
 * advances clocks, fixed steps, routines and timed calls once per Frame. A component goes through
 * RunCreatedAndEnabled and StartRunning into the start queue, gets its first frame from Frame, and
 * from then on is stepped through the lists its type asks for until StopRunning takes it out.
 * Hooks may create, disable or destroy while a walk is in progress, so lists are appended to or
 * marked during a walk and tidied at fixed points, and components are held by Ref where they may
 * vanish. Destroy marks and queues; Sweep does the freeing late in the frame. Lookups by type and
 * tag are cached against a hierarchy version, so code that changes the tree must call
 * HierarchyChanged.
 */
#include "platform/core/world.hpp"

#include <cmath>

#include "platform/core/content_error.hpp"
#include "platform/core/field_copy.hpp"
#include "platform/core/guarded_call.hpp"
#include "platform/core/job_queue.hpp"
#include "platform/core/log.hpp"

namespace wm {
namespace {

// One pointer for the whole program, not one per thread. A new world takes it over in its
// constructor, and Frame and Quit claim it again for the world they run on.
World* g_current = nullptr;

// Frame times are floats summed in doubles: a wait of exactly n frames must not miss by a rounding.
constexpr double kTimeEpsilon = 1e-6;

// Fixed steps one frame may run. A frame that owes more (a stall, a debugger pause) drops
// the rest of its debt instead of spiralling, each long frame making the next longer.
// 16 steps of the default 0.02 s are 0.32 s, about maximumDeltaTime's default 0.333 s.
constexpr int kMaxFixedStepsPerFrame = 16;
// A step is owed when the accumulated time reaches it less this, so float frame times that
// add up to exactly one step (0.01 + 0.01 = 0.02) do not wait a frame for a rounding.
constexpr double kFixedStepTolerance = 1e-7;
// Rounds of one sweep: destruction hooks may destroy more, which the next round takes. A
// longer chain is a loop of hooks destroying what the others make; its rest waits for the
// next sweep instead of freezing the frame.
constexpr int kMaxSweepRounds = 64;

// Appends to out without clearing it, so several subtrees can be gathered into one list. A parent
// comes before its children, and that becomes the order in which their hooks run.
void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (auto& c : o.Children()) CollectSubtree(*c, out);
}

}  // namespace

// Hooks are protected on Component; the world calls them through this friend.
struct HookCaller {
  static void Created(Component& c) { c.OnCreated(); }
  static void Enabled(Component& c) { c.OnEnabled(); }
  static void FirstFrame(Component& c) { c.OnFirstFrame(); }
  static void Frame(Component& c) { c.OnFrame(); }
  static void Late(Component& c) { c.OnLateFrame(); }
  static void Physics(Component& c) { c.OnPhysicsStep(); }
  static void Disabled(Component& c) { c.OnDisabled(); }
  static void Destroyed(Component& c) { c.OnDestroyed(); }
  static void Quit(Component& c) { c.OnAppQuit(); }
};

// ---------------------------------------------------------------- lifetime

World::World(uint64_t seed) : m_rng(seed), m_persistent(std::make_unique<Scene>("Persistent", true)) {
  // Remembered so that destroying this world, while it is still the current one, makes the earlier
  // world current again.
  m_previousCurrent = g_current;
  g_current = this;
}

World::~World() {
  // Hooks run during teardown must reach this world through Current(), even if another one is
  // current at the moment. The last line puts that other world back, or the previous one if this
  // world was itself current.
  World* keep = g_current;
  g_current = this;
  // Destroy everything with its hooks, newest scenes first, the persistent scene last.
  while (!m_scenes.empty()) {
    auto& roots = m_scenes.back()->m_roots;
    while (!roots.empty()) DestroyNow(*roots.back());
    m_scenes.pop_back();
    HierarchyChanged();
  }
  while (!m_persistent->m_roots.empty()) DestroyNow(*m_persistent->m_roots.back());
  // The components are gone by now, but the coroutine frames of their stopped routines are not:
  // nothing frees them until a resume pass, and no more of those will come.
  for (auto& r : m_routines)
    if (r->handle) r->handle.destroy();
  m_routines.clear();
  m_systems.clear();
  g_current = (keep == this) ? m_previousCurrent : keep;
}

// Dereferences without a check, so a caller that may run before a world exists must ask
// HasCurrent() first.
World& World::Current() { return *g_current; }
bool World::HasCurrent() { return g_current != nullptr; }
void World::MakeCurrent() { g_current = this; }

// A system may be created while the systems are being walked (a component it
// switches on asks for another one): it is appended at once and the order is
// restored before the next walk.
void World::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
  m_systems.push_back({type, std::move(system)});
  m_systemsUnsorted = true;
}

template <typename F>
void World::ForEachSystem(F&& f) {
  // Sorting during a walk would move entries under the index of the walk in progress, so a nested
  // walk leaves the new system at the end. The sort is stable: systems of equal Order() keep the
  // order they were added in.
  if (m_systemsUnsorted && m_systemWalks == 0) {
    std::stable_sort(m_systems.begin(), m_systems.end(),
                     [](const SystemEntry& a, const SystemEntry& b) { return a.system->Order() < b.system->Order(); });
    m_systemsUnsorted = false;
  }
  ++m_systemWalks;
  // The size is read again at each turn, so a system appended during the walk is still visited by
  // it.
  for (size_t i = 0; i < m_systems.size(); ++i) f(*m_systems[i].system);  // by index: the list may grow
  --m_systemWalks;
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name) {
  // The newest scene is the active one: ActiveScene and NewObject take the back of this list.
  m_scenes.push_back(std::make_unique<Scene>(std::move(name), false));
  HierarchyChanged();
  return *m_scenes.back();
}

Scene* World::ActiveScene() const { return m_scenes.empty() ? nullptr : m_scenes.back().get(); }

// Loading order with the persistent scene last. ForEachObject walks in this order, so a search
// that stops at its first match prefers the oldest scene.
std::vector<Scene*> World::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : m_scenes) out.push_back(s.get());
  out.push_back(m_persistent.get());
  return out;
}

void World::UnloadScenes() {
  // The systems hear about the scenes while the objects still exist; destruction starts once they
  // have been told of the last one.
  for (auto& s : m_scenes) ForEachSystem([&](EngineSystem& sys) { sys.OnSceneUnloading(*s); });
  while (!m_scenes.empty()) {
    auto& roots = m_scenes.back()->m_roots;
    while (!roots.empty()) DestroyNow(*roots.back());
    m_scenes.pop_back();
    HierarchyChanged();
  }
}

// Moves a root with its subtree to the persistent scene, which UnloadScenes leaves alone. A child
// object or a root already there is left as it is.
void World::MarkPersistent(GameObject& root) {
  if (root.m_parent) return;  // only roots survive scene changes
  Scene* from = root.m_scene;
  if (from == m_persistent.get()) return;
  auto& roots = from->m_roots;
  for (auto it = roots.begin(); it != roots.end(); ++it) {
    if (it->get() != &root) continue;
    // Ownership is taken out before the erase, which would otherwise destroy the object with its
    // list entry. The object keeps its address, so pointers to it stay valid.
    std::unique_ptr<GameObject> moved = std::move(*it);
    roots.erase(it);
    // The scene pointer is stored in each object, so the whole subtree has to be rewritten, not
    // just the root.
    std::function<void(GameObject&)> setScene = [&](GameObject& o) {
      o.m_scene = m_persistent.get();
      for (auto& c : o.m_children) setScene(*c);
    };
    setScene(*moved);
    m_persistent->m_roots.push_back(std::move(moved));
    HierarchyChanged();
    return;
  }
}

// ---------------------------------------------------------------- objects

GameObject& World::NewObject(std::string name, GameObject* parent, Scene* scene, bool live) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& ref = *obj;
  ref.m_live = live;
  if (parent) {
    ref.m_parent = parent;
    ref.m_scene = parent->m_scene;
    ref.m_activeInHierarchy = parent->m_activeInHierarchy;
    parent->m_children.push_back(std::move(obj));
  } else {
    if (!scene) scene = m_scenes.empty() ? m_persistent.get() : m_scenes.back().get();
    ref.m_scene = scene;
    ref.m_activeInHierarchy = true;
    scene->m_roots.push_back(std::move(obj));
  }
  // Being inactive in the hierarchy is what holds the hooks back: ComponentAdded returns early for
  // such an object, so components can be added and filled in before Activate.
  if (!live) ref.m_activeInHierarchy = false;  // decided at Activate
  HierarchyChanged();
  return ref;
}

GameObject& World::CreateObject(std::string name, GameObject* parent, Scene* scene) {
  return NewObject(std::move(name), parent, scene, true);
}

GameObject& World::CreateDormantObject(std::string name, GameObject* parent, Scene* scene) {
  return NewObject(std::move(name), parent, scene, false);
}

// Wakes dormant subtrees together: components from all the roots go into one list, so those of the
// last root have had Created before those of the first get Enabled. A root under an inactive
// parent becomes live but runs no hooks yet; ApplyActiveChange runs them when the parent is
// switched on.
void World::Activate(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> objects;
  for (GameObject* root : roots) {
    CollectSubtree(*root, objects);
    root->RefreshActiveInHierarchy(root->m_parent ? root->m_parent->m_activeInHierarchy : true);
  }
  std::vector<Ref<Component>> components;
  for (GameObject* o : objects) {
    o->m_live = true;
    if (!o->m_activeInHierarchy) continue;
    for (auto& c : o->m_components) components.emplace_back(c.get());
  }
  RunCreatedAndEnabled(components);
}

// Two passes, so that an Enabled hook can rely on the others in the batch having been created.
// Conditions are tested again for each component, because an earlier hook may have destroyed,
// disabled or deactivated it.
void World::RunCreatedAndEnabled(const std::vector<Ref<Component>>& components) {
  for (auto& ref : components) {
    Component* c = ref.Get();
    // m_enabled is not asked here: a disabled component on an active object still gets Created,
    // and Enabled waits until it is switched on.
    if (!c || c->m_created || c->IsDestroyMarked() || !c->m_owner->m_activeInHierarchy) continue;
    // Set before the hook, so that a nested call reaching the same component does not create it
    // twice.
    c->m_created = true;
    c->m_createdFrame = m_time.frameCount;
    CallGuarded(*c, "Created", [&] { HookCaller::Created(*c); });
  }
  for (auto& ref : components) {
    Component* c = ref.Get();
    if (!c || !c->m_created || c->m_running || !c->m_enabled || c->IsDestroyMarked() ||
        !c->m_owner->m_activeInHierarchy)
      continue;
    StartRunning(*c);
  }
}

// Systems are told before the OnSceneLoaded subscribers, which therefore find them already
// prepared for the scene.
void World::NotifySceneActivated(Scene& scene) {
  ForEachSystem([&](EngineSystem& s) { s.OnSceneActivated(scene); });
  OnSceneLoaded.Raise(scene);
}

void World::ComponentAdded(Component& c) {
  if (!c.m_owner->m_activeInHierarchy) return;
  RunCreatedAndEnabled({Ref<Component>(&c)});
}

// A component that had its first frame goes straight back to the step lists; a new one waits in
// the start queue. m_queuedStart keeps a component that is switched off and on before its first
// frame from being queued twice. The state is complete before the hook runs, so the hook may
// switch the component off again.
void World::StartRunning(Component& c) {
  c.m_running = true;
  ++m_runningCount;
  if (c.m_started)
    AddToStepLists(c);
  else if (!c.m_queuedStart) {
    c.m_queuedStart = true;
    m_startQueue.emplace_back(&c);
  }
  CallGuarded(c, "Enabled", [&] { HookCaller::Enabled(c); });
}

// Only started, running components whose type overrides a step are listed.
void World::AddToStepLists(Component& c) {
  uint32_t hooks = c.GetType().hooks;
  auto add = [&](StepList& list, uint32_t& index) {
    // The position is kept in the component so that StopRunning can find its entry without
    // searching the list.
    index = static_cast<uint32_t>(list.items.size());
    list.items.push_back(&c);
  };
  if (hooks & kHookFrame) add(m_frameList, c.m_frameIndex);
  if (hooks & kHookLate) add(m_lateList, c.m_lateIndex);
  if (hooks & kHookPhysics) add(m_physicsList, c.m_physicsIndex);
}

// Does nothing for a component that is not running, so the destruction paths may call it without
// asking. List entries are set to null, not erased: RunStep may be walking the list, and an erase
// would shift the components after it. CompactStepLists closes the gaps later.
void World::StopRunning(Component& c) {
  if (!c.m_running) return;
  c.m_running = false;
  --m_runningCount;
  auto remove = [&](StepList& list, uint32_t index) {
    // The stored index means nothing for a list the component is not on, so the entry must really
    // be this component before it is cleared; otherwise another one would lose its step.
    if (index < list.items.size() && list.items[index] == &c) {
      list.items[index] = nullptr;
      list.dirty = true;
    }
  };
  remove(m_frameList, c.m_frameIndex);
  remove(m_lateList, c.m_lateIndex);
  remove(m_physicsList, c.m_physicsIndex);
  CallGuarded(c, "Disabled", [&] { HookCaller::Disabled(c); });
}

// The counters spare a component without routines or timed calls the search through the world's
// lists.
void World::EndOwnedWork(Component& c) {
  if (c.m_routineCount > 0) StopRoutines(c);
  if (c.m_invokeCount > 0) CancelInvoke(c, nullptr);
}

// Updates the flags of the whole subtree first and runs hooks afterwards, so that a hook sees the
// final state of its relatives. Only components whose object really changed are collected:
// switching a parent off leaves out a child that was already off by itself.
void World::ApplyActiveChange(GameObject& object) {
  std::vector<Ref<Component>> changed;
  std::function<void(GameObject&, bool)> walk = [&](GameObject& g, bool parentActive) {
    bool now = parentActive && g.m_activeSelf;
    if (now != g.m_activeInHierarchy)
      for (auto& c : g.m_components) changed.emplace_back(c.get());
    g.m_activeInHierarchy = now;
    for (auto& ch : g.m_children) walk(*ch, now);
  };
  walk(object, object.m_parent ? object.m_parent->m_activeInHierarchy : true);
  if (object.m_activeInHierarchy) {
    RunCreatedAndEnabled(changed);
    return;
  }
  for (auto& ref : changed) {
    Component* c = ref.Get();
    // An earlier Disabled hook may have switched the object on again or destroyed the component.
    if (!c || c->m_owner->m_activeInHierarchy) continue;
    StopRunning(*c);
    // Routines and timed calls end with the deactivation; switching the object on again does not
    // bring them back.
    EndOwnedWork(*c);
  }
}

// Marks at once and frees in Sweep, so pointers held by the code now running stay good until then.
// A null object or one already marked is ignored. With a delay the object is not marked yet, and
// the due moment is in game time, so it does not come closer at time scale 0.
void World::Destroy(Object* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    m_delayedDestroys.push_back({object->GetHandle(), m_time.time + delay});
    return;
  }
  if (object->m_destroyMarked) return;
  object->m_destroyMarked = true;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // The marks cover the subtree, so no component in it is created or enabled and no routine
    // started any more. Just the handle of the top object is queued, since DestroyNow takes its
    // subtree along.
    std::function<void(GameObject&)> mark = [&](GameObject& g) {
      g.m_destroyMarked = true;
      for (auto& c : g.m_components) c->m_destroyMarked = true;
      for (auto& ch : g.m_children) mark(*ch);
    };
    mark(*go);
  }
  m_destroyQueue.push_back(object->GetHandle());
}

// Disabled runs for the running components of the whole subtree before the first Destroyed, so a
// Destroyed hook finds its relatives stopped but still in memory. A component that never had
// Created gets no Destroyed either.
void World::DestroyHooks(GameObject& object) {
  std::vector<GameObject*> objects;
  CollectSubtree(object, objects);
  for (GameObject* o : objects) {
    o->m_destroyMarked = true;
    for (auto& c : o->m_components) {
      c->m_destroyMarked = true;
      StopRunning(*c);
      EndOwnedWork(*c);
    }
  }
  for (GameObject* o : objects)
    for (auto& c : o->m_components)
      if (c->m_created) {
        c->m_created = false;
        Component* comp = c.get();
        CallGuarded(*comp, "Destroyed", [&] { HookCaller::Destroyed(*comp); });
      }
}

void World::DestroyNow(GameObject& object) {
  DestroyHooks(object);
  // Searched from the back: unloading destroys roots last to first.
  auto& list = object.m_parent ? object.m_parent->m_children : object.m_scene->m_roots;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->get() == &object) {
      std::unique_ptr<GameObject> doomed = std::move(*it);
      // A reverse iterator's base() is one place past its element, so the next one's base() is the
      // element itself. For the last of three entries, next(it).base() is begin() + 2.
      list.erase(std::next(it).base());
      // Called while the object is still held by doomed, so the cached lookups are out of date
      // before the memory goes.
      HierarchyChanged();
      break;  // freed here, with its subtree
    }
  }
}

void World::DestroyComponentNow(Component& c) {
  StopRunning(c);
  EndOwnedWork(c);
  if (c.m_created) {
    c.m_created = false;
    CallGuarded(c, "Destroyed", [&] { HookCaller::Destroyed(c); });
  }
  auto& list = c.m_owner->m_components;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &c) {
      std::unique_ptr<Component> doomed = std::move(*it);
      list.erase(it);
      HierarchyChanged();
      return;
    }
  }
}

void World::Sweep() {
  // Destruction hooks may destroy more; keep going until nothing is left.
  for (int round = 0; round < kMaxSweepRounds && !m_destroyQueue.empty(); ++round) {
    // Taken out by swap, so destructions asked for by hooks collect in the empty member queue for
    // the next round instead of growing the list being walked.
    std::vector<ObjectHandle> queue;
    queue.swap(m_destroyQueue);
    for (ObjectHandle h : queue) {
      Object* o = Object::Resolve(h);
      // The target may be gone already, for example a child queued before its parent but freed
      // with it.
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(*go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(*c);
    }
  }
}

void World::RunDelayedDestroys() {
  if (m_delayedDestroys.empty()) return;
  std::vector<DelayedDestroy> due;
  // Entries not yet due move to the front and the due ones to the tail, both keeping their order.
  // An entry due at 2.0 counts as due at time 1.9999995, because 1e-6 is added to the clock.
  auto it = std::stable_partition(m_delayedDestroys.begin(), m_delayedDestroys.end(),
                                  [&](const DelayedDestroy& d) { return d.due > m_time.time + kTimeEpsilon; });
  due.assign(it, m_delayedDestroys.end());
  m_delayedDestroys.erase(it, m_delayedDestroys.end());
  // Queues the targets; the freeing follows at the Sweep later in this frame. A target that no
  // longer resolves gives null, which Destroy ignores.
  for (auto& d : due) Destroy(Object::Resolve(d.target));
}

// ---------------------------------------------------------------- copies

GameObject* World::CloneDormant(const GameObject& original, GameObject* parent, Scene* scene) {
  HandleRemap remap;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::function<GameObject&(const GameObject&, GameObject*)> copy = [&](const GameObject& src,
                                                                        GameObject* dstParent) -> GameObject& {
    // The scene matters for the top copy alone; the others take it from their parent.
    GameObject& dst = NewObject(src.m_name, dstParent, dstParent ? nullptr : scene, false);
    dst.SetTag(src.m_tag);
    dst.m_layer = src.m_layer;
    dst.m_activeSelf = src.m_activeSelf;
    dst.m_transform.SetLocalPosition(src.m_transform.LocalPosition());
    dst.m_transform.SetLocalRotation(src.m_transform.LocalRotation());
    dst.m_transform.SetLocalScale(src.m_transform.LocalScale());
    remap[src.GetHandle()] = dst.GetHandle();
    for (auto& c : src.m_components) {
      const RecordType& type = c->GetType();
      if (!type.makeComponent) {
        Log::Error("Cannot copy component {} on '{}': the type cannot be constructed", type.name, src.Path());
        continue;
      }
      std::unique_ptr<Component> made = type.makeComponent();
      CopyFields(type, c.get(), made.get());
      made->m_enabled = c->m_enabled;
      remap[c->GetHandle()] = made->GetHandle();
      // The raw pointer is noted before Attach takes ownership, for the reference stage at the
      // end.
      pairs.emplace_back(c.get(), made.get());
      dst.Attach(std::move(made));
    }
    for (auto& ch : src.m_children) copy(*ch, &dst);
    return dst;
  };
  GameObject& root = copy(original, parent);
  for (auto& [src, dst] : pairs) RemapRefs(dst->GetType(), dst, remap);
  return &root;
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
  GameObject* copy = CloneDormant(original, parent, nullptr);
  Activate(*copy);
  return copy;
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  GameObject* copy = CloneDormant(original, parent, nullptr);
  // The pose is set before Activate, so the Created and Enabled hooks already find the copy in its
  // place.
  copy->GetTransform().SetPositionAndRotation(position, rotation);
  Activate(*copy);
  return copy;
}

// ---------------------------------------------------------------- finding

void World::ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) const {
  ++m_hierarchyWalks;
  std::function<bool(GameObject&)> walk = [&](GameObject& o) {
    if (!includeInactive && !o.m_activeInHierarchy) return true;
    if (!visit(o)) return false;
    for (size_t i = 0; i < o.m_children.size(); ++i)
      if (!walk(*o.m_children[i])) return false;
    return true;
  };
  for (Scene* s : LoadedScenes())
    for (size_t i = 0; i < s->m_roots.size(); ++i)
      if (!walk(*s->m_roots[i])) return;
}

void World::ForEachComponent(bool includeInactive, const std::function<bool(Component&)>& visit) const {
  ForEachObject(includeInactive, [&](GameObject& o) {
    for (size_t i = 0; i < o.m_components.size(); ++i)
      if (!visit(*o.m_components[i])) return false;
    return true;
  });
}

// An object is active in the hierarchy only under active parents, so keeping the active
// entries of a walk over every object gives what a walk over the active ones finds.
const std::vector<World::IndexedComponent>& World::ComponentsOfType(std::type_index type,
                                                                    void* (*cast)(Component&)) const {
  // The stored list is used until the hierarchy version moves on, then rebuilt in place. A caller
  // should therefore not hold the reference across a change of the hierarchy followed by another
  // lookup of the same type. Inactive objects are included, so switching objects on and off needs
  // no rebuild.
  TypeIndexEntry& entry = m_typeIndex[type];
  if (entry.version == m_hierarchyVersion) return entry.items;
  entry.items.clear();
  ForEachComponent(true, [&](Component& c) {
    if (void* t = cast(c)) entry.items.push_back({c.m_owner, t});
    return true;
  });
  entry.version = m_hierarchyVersion;
  return entry.items;
}

const std::vector<GameObject*>& World::ObjectsWithTag(std::string_view tag) const {
  // Looked up by view first; a string is built just for a tag not asked for before. A tag without
  // objects gets an entry too, so repeated misses cost no walk.
  auto it = m_tagIndex.find(tag);
  if (it == m_tagIndex.end()) it = m_tagIndex.emplace(std::string(tag), TagIndexEntry{}).first;
  TagIndexEntry& entry = it->second;
  if (entry.version == m_hierarchyVersion) return entry.items;
  entry.items.clear();
  ForEachObject(true, [&](GameObject& o) {
    if (o.m_tag == tag) entry.items.push_back(&o);
    return true;
  });
  entry.version = m_hierarchyVersion;
  return entry.items;
}

GameObject* World::FindWithTag(std::string_view tag, bool includeInactive) const {
  for (GameObject* o : ObjectsWithTag(tag))
    if (includeInactive || o->m_activeInHierarchy) return o;
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<GameObject*> out;
  for (GameObject* o : ObjectsWithTag(tag))
    if (includeInactive || o->m_activeInHierarchy) out.push_back(o);
  return out;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    // An inactive match does not end the search: the next scene is tried.
    for (Scene* s : LoadedScenes())
      if (GameObject* o = s->Find(nameOrPath); o && o->m_activeInHierarchy) return o;
    return nullptr;
  }
  GameObject* found = nullptr;
  ForEachObject(false, [&](GameObject& o) {
    if (o.m_name == nameOrPath) found = &o;
    return found == nullptr;
  });
  return found;
}

// ---------------------------------------------------------------- routines

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  World& w = World::Current();
  p.wait = kind;
  p.suspendFrame = w.m_time.frameCount;
  p.until = until;
  if (kind == WaitKind::Seconds) p.wakeTime = w.m_time.time + seconds;
  if (kind == WaitKind::SecondsRealtime) p.wakeTime = w.m_time.unscaledTime + seconds;
}

// Runs the routine to its next wait and tells whether it has more to do; on false the caller marks
// it stopped. An exception is logged and ends the routine, except a ContentError, which is passed
// on to the caller.
bool World::Resume(RoutineEntry& e) {
  // Read before resuming, because the routine may stop itself, and MarkStopped clears the owner
  // while the log still needs its name.
  const RecordType* ownerType = e.owner ? &e.owner->GetType() : nullptr;
  auto ownerName = [&] { return ownerType ? ownerType->name : std::string(); };
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.handle.promise().error) {
    try {
      std::rethrow_exception(e.handle.promise().error);
    } catch (const ContentError&) {
      throw;
    } catch (const std::exception& ex) {
      Log::Error("A routine of {} failed: {}", ownerName(), ex.what());
    } catch (...) {
      Log::Error("A routine of {} failed", ownerName());
    }
    return false;
  }
  return !e.handle.done() && !e.stopped;
}

RoutineId World::StartRoutine(Component& owner, Routine routine) {
  // Release hands the coroutine frame over to this function, so a refused start has to destroy it
  // here. An id of 0 means that nothing was started.
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  if (!owner.m_owner->m_activeInHierarchy || owner.IsDestroyMarked()) {
    Log::Warn("Routine not started: '{}' is inactive", owner.m_owner->Path());
    h.destroy();
    return 0;
  }
  auto entry = std::make_unique<RoutineEntry>(RoutineEntry{++m_nextRoutineId, &owner, h});
  RoutineEntry& e = *entry;
  // Counted before the first run, since a routine that finishes at once is uncounted again by
  // MarkStopped.
  ++owner.m_routineCount;
  m_routines.push_back(std::move(entry));
  RoutineId id = e.id;
  // Runs at once up to its first wait. The entry lives in a unique_ptr, so it
  // stays put even if the routine starts others.
  if (!Resume(e)) MarkStopped(e);
  return id;
}

// The owner forgets the routine at once; its frame is freed at the next resume
// pass, unless it is running right now.
void World::MarkStopped(RoutineEntry& e) {
  // Stopping twice must not lower the owner's count twice.
  if (e.stopped) return;
  e.stopped = true;
  if (e.owner) --e.owner->m_routineCount;
  e.owner = nullptr;
}

void World::StopRoutine(RoutineId id) {
  for (auto& r : m_routines)
    if (r->id == id) MarkStopped(*r);
}

void World::StopRoutines(Component& owner) {
  for (auto& r : m_routines)
    if (r->owner == &owner) MarkStopped(*r);
}

size_t World::RoutineCount() const {
  size_t n = 0;
  for (auto& r : m_routines)
    if (!r->stopped) ++n;
  return n;
}

void World::ResumeRoutines(bool endOfFrame) {
  // Resuming may start new routines (appended); they are not due this frame.
  size_t count = m_routines.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry& e = *m_routines[i];
    if (e.stopped || e.running) continue;
    const auto& p = e.handle.promise();
    // A routine that began its wait in this frame is left for a later one. Without this, a
    // next-frame wait begun in a per-frame step of frame 5 would end in the routine pass of frame
    // 5 instead of frame 6.
    if (p.suspendFrame >= m_time.frameCount) continue;
    bool due = false;
    switch (p.wait) {
      case WaitKind::NextFrame: due = !endOfFrame; break;
      case WaitKind::EndOfFrame: due = endOfFrame; break;
      case WaitKind::Seconds: due = !endOfFrame && m_time.time + kTimeEpsilon >= p.wakeTime; break;
      case WaitKind::SecondsRealtime: due = !endOfFrame && m_time.unscaledTime + kTimeEpsilon >= p.wakeTime; break;
      // The condition is asked once per frame in the main pass; an empty one counts as fulfilled.
      case WaitKind::Until: due = !endOfFrame && (!p.until || p.until()); break;
    }
    if (due && !Resume(e)) MarkStopped(e);
  }
  // Free the finished and stopped ones (never one that is running).
  auto it = std::remove_if(m_routines.begin(), m_routines.end(), [](const std::unique_ptr<RoutineEntry>& r) {
    if (!r->stopped || r->running) return false;
    r->handle.destroy();
    return true;
  });
  m_routines.erase(it, m_routines.end());
}

// ---------------------------------------------------------------- timed calls

void World::Invoke(Component& owner, const std::string& name, float delay, float rate, std::function<void()> fn) {
  if (!owner.m_owner->m_activeInHierarchy) return;
  ++owner.m_invokeCount;
  m_invokes.push_back({&owner, name, m_time.time + std::max(0.0f, delay), rate, std::move(fn)});
}

// A null name cancels everything the owner has pending. Entries are just marked, because
// RunInvokes may be walking the list by index; it removes them when it is done.
void World::CancelInvoke(Component& owner, const std::string* name) {
  for (auto& i : m_invokes)
    if (i.owner == &owner && !i.cancelled && (!name || i.name == *name)) {
      i.cancelled = true;
      --owner.m_invokeCount;
    }
}

bool World::IsInvoking(const Component& owner, const std::string& name) const {
  for (auto& i : m_invokes)
    if (i.owner == &owner && !i.cancelled && i.name == name) return true;
  return false;
}

void World::RunInvokes() {
  // Calls added by the functions run here wait for the next frame, even with a delay of 0.
  size_t count = m_invokes.size();
  for (size_t i = 0; i < count; ++i) {
    if (m_invokes[i].cancelled || m_invokes[i].due > m_time.time + kTimeEpsilon) continue;
    Component* owner = m_invokes[i].owner;
    std::function<void()> fn = m_invokes[i].fn;  // the list may grow while it runs
    if (m_invokes[i].rate < 0) {
      // Marked before the call, so the function already sees itself as no longer pending and may
      // schedule itself again under the same name.
      m_invokes[i].cancelled = true;
      --owner->m_invokeCount;
    } else {
      // Counted from the last due time, not from now, so frame lengths do not shift the rhythm. An
      // entry runs at most once per pass, and the lower limit keeps a rate of 0 moving forward.
      m_invokes[i].due += std::max(m_invokes[i].rate, 1e-4f);
    }
    CallGuarded(*owner, "Timed call", fn);
  }
  std::erase_if(m_invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---------------------------------------------------------------- the frame

void World::CompactStepLists() {
  auto compact = [](StepList& list, uint32_t Component::*index) {
    if (!list.dirty) return;
    size_t w = 0;
    for (Component* c : list.items)
      if (c) {
        c->*index = static_cast<uint32_t>(w);
        list.items[w++] = c;
      }
    list.items.resize(w);
    list.dirty = false;
  };
  compact(m_frameList, &Component::m_frameIndex);
  compact(m_lateList, &Component::m_lateIndex);
  compact(m_physicsList, &Component::m_physicsIndex);
}

size_t World::RunningComponentCount() const { return m_runningCount; }

// The hot loop: components added during the walk wait for the next frame. The
// try block sits outside the loop; a throwing component is logged and skipped.
template <typename Call>
void World::RunStep(StepList& list, const char* hook, Call call) {
  size_t n = list.items.size();
  size_t i = 0;
  while (i < n) {
    try {
      for (; i < n; ++i)
        if (Component* c = list.items[i]) call(*c);
    } catch (const ContentError&) {
      throw;
    } catch (...) {
      Component* c = list.items[i];
      // The bare throw raises the exception being handled once more inside CallGuarded, which then
      // treats it as if the hook had been called through it.
      CallGuarded(*c, hook, [] { throw; });
      ++i;
    }
  }
}

// The order of the stages is what hooks and systems rely on: physics steps precede first frames,
// routines follow per-frame steps, and late steps come after the systems have advanced.
void World::Frame(float unscaledDeltaTime) {
  MakeCurrent();
  TimeState& t = m_time;
  t.unscaledDeltaTime = std::max(0.0f, unscaledDeltaTime);
  // Cut to the maximum first, then scaled: a stall of 1 s at time scale 0.5 gives about 0.167 s of
  // game time, while the unscaled clock moves on by the full second.
  t.deltaTime = std::min(t.unscaledDeltaTime, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += t.unscaledDeltaTime;
  ++t.frameCount;

  // 1. input
  ForEachSystem([&](EngineSystem& s) { s.OnInput(); });

  // 2. fixed steps owed for this frame's scaled time
  m_fixedAccumulator += t.deltaTime;
  int steps = 0;
  // What is left over is carried to the next frame: with steps of 0.02 s, a frame of 0.05 s runs
  // two and keeps 0.01 s. A step length of 0 or less runs none.
  while (t.fixedDeltaTime > 0 && m_fixedAccumulator + kFixedStepTolerance >= t.fixedDeltaTime &&
         steps < kMaxFixedStepsPerFrame) {
    m_fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    RunStep(m_physicsList, "Physics step", [](Component& c) { HookCaller::Physics(c); });
    ForEachSystem([&](EngineSystem& s) { s.OnFixedStep(t.fixedDeltaTime); });
    t.inFixedStep = false;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) m_fixedAccumulator = 0;  // a stall: drop the debt

  // 3. hand-back of finished background work (JobQueue), first frames, per-frame steps
  JobQueue::Main().HandBack();
  if (!m_startQueue.empty()) {
    std::vector<Ref<Component>> queue;
    // Swapped out because first-frame hooks may create components, which then join the member
    // queue for a later frame.
    queue.swap(m_startQueue);
    for (auto& ref : queue) {
      Component* c = ref.Get();
      if (!c || c->m_started) continue;
      // A component created in frame 7 has its first frame in frame 8 at the earliest. One that is
      // switched off keeps its place in the queue until it runs again, which is why m_queuedStart
      // stays set.
      if (!c->m_running || c->m_createdFrame >= t.frameCount) {
        m_startQueue.push_back(ref);  // not yet: stays queued
        continue;
      }
      c->m_started = true;
      c->m_queuedStart = false;
      CallGuarded(*c, "First frame", [&] { HookCaller::FirstFrame(*c); });
      // Listed before the per-frame walk below, so the first regular step follows in the same
      // frame. A component that switched itself off in the hook is left out.
      if (c->m_running) AddToStepLists(*c);
    }
  }
  RunStep(m_frameList, "Frame", [](Component& c) { HookCaller::Frame(c); });

  // 4. routines, timed calls, delayed destructions, systems
  ResumeRoutines(false);
  RunInvokes();
  RunDelayedDestroys();
  ForEachSystem([&](EngineSystem& s) { s.OnAdvance(t); });

  // 5. late steps, sweep
  RunStep(m_lateList, "Late frame", [](Component& c) { HookCaller::Late(c); });
  // Ahead of drawing, so that what was destroyed during the steps is no longer drawn.
  Sweep();
  CompactStepLists();

  // 6. drawing, end of frame, sweep, scene activation, sweep
  ForEachSystem([&](EngineSystem& s) { s.OnDraw(); });
  ResumeRoutines(true);
  Sweep();
  if (m_pendingActivation) {
    // Moved out and cleared before the call, so the activation may itself request another, which
    // then waits for the end of the next frame.
    auto activate = std::move(m_pendingActivation);
    m_pendingActivation = nullptr;
    activate();
    Sweep();
  }
  CompactStepLists();
}

void World::Quit() {
  MakeCurrent();
  // Gathered first and called afterwards, so that a quit hook may change the hierarchy without
  // disturbing the walk. Components on inactive objects and those not yet created are left out.
  std::vector<Ref<Component>> live;
  ForEachComponent(false, [&](Component& c) {
    if (c.m_created) live.emplace_back(&c);
    return true;
  });
  for (auto& ref : live)
    if (Component* c = ref.Get()) CallGuarded(*c, "Quit", [&] { HookCaller::Quit(*c); });
}

}  // namespace wm
