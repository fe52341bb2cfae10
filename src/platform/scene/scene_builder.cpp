/*
 * Turns scene and prefab JSON into trees of dormant objects in a World. Build makes one object
 * from its entry, and Apply writes the entry's members onto it and calls Build again for its
 * children. A prefab entry applies the prefab file's object first, then its own members, then its
 * overrides. References met while fields are read wait in m_pending as paths; ResolveReferences
 * turns them into handles and has to run after the last build call and before the objects are
 * activated.
 */
#include "platform/scene/scene_builder.hpp"

#include "platform/core/content_error.hpp"
#include "platform/io/field_json.hpp"
#include "platform/io/json_checked.hpp"
#include "platform/io/resources.hpp"

namespace wm {
namespace {

// Counted along one chain, so siblings do not add up. The outermost prefab entry is read at depth
// 0 and the sixteenth at 15; one inside that arrives with 16 and is refused.
constexpr int kMaxPrefabDepth = 16;  // a prefab that contains itself stops here
// Levels of children below a root, counted through prefabs: far deeper than any level needs, and
// low enough that building, activating and destroying the tree (all recursive) stay on the stack.
constexpr int kMaxObjectDepth = 64;
// Positions and scales within ±100 km: beyond it a 32-bit float no longer places a point to the
// centimetre, and physics and navigation treat such values as broken geometry.
constexpr float kMaxCoordinate = 1e5f;

// Build refuses a key outside this list, and ApplyOverrides takes such a key for a component type
// name. A new object member therefore needs an entry here as well as code in Apply.
const char* kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                             "components", "children", "prefab", "overrides"};

bool IsObjectKey(const std::string& k) {
  for (const char* o : kObjectKeys)
    if (k == o) return true;
  return false;
}

}  // namespace

std::string SceneBuilder::SceneName(const Json& doc, const std::string& file, const std::string& fallback) {
  const JsonPlace at{file, ""};
  if (!doc.is_object()) at.Fail("the scene is not a JSON object, found " + DescribeJson(doc));
  const Json* name = FindMember(doc, "name", at);
  return name ? AsString(*name, at.Member("name")) : fallback;
}

void SceneBuilder::Fail(const std::string& file, const std::string& path, const std::string& what) const {
  throw ContentError(file + ": object '" + path + "': " + what);
}

void SceneBuilder::BuildScene(const Json& doc, Scene& scene) {
  const JsonPlace at{m_file, ""};
  SceneName(doc, m_file, "");
  for (auto& [key, value] : doc.items())
    if (key != "name" && key != "settings" && key != "objects") at.Fail("unknown scene member '" + key + "'");
  if (const Json* settings = FindMember(doc, "settings", at))
    scene.SetSettings(RequireObject(*settings, at.Member("settings")));
  const Json* objects = FindMember(doc, "objects", at);
  if (!objects) return;
  for (auto& o : RequireArray(*objects, at.Member("objects")))
    m_roots.push_back(&Build(o, nullptr, &scene, nullptr, m_file, "", {}));
}

GameObject& SceneBuilder::BuildObject(const Json& j, GameObject* parent, Scene* scene) {
  GameObject& o = Build(j, parent, scene, nullptr, m_file, parent ? parent->Path() : "", {});
  m_roots.push_back(&o);
  return o;
}

GameObject& SceneBuilder::Create(const std::string& name, GameObject* parent, Scene* scene, const std::string& file,
                                  const std::string& path) {
  // Checked before creation: object 100000 is still made, the next one fails. The count covers
  // everything this builder has made, prefab contents included.
  if (m_objects >= kMaxObjects)
    Fail(file, path, "the scene expands to more than " + std::to_string(kMaxObjects) + " objects (prefabs inside prefabs?)");
  ++m_objects;
  return m_world.CreateDormantObject(name, parent, scene);
}

// Wraps the path in the smallest instance entry, so a prefab asked for from code takes the same
// route and checks as one named in a file.
GameObject& SceneBuilder::BuildPrefab(const std::string& prefabPath, GameObject* parent, Scene* scene) {
  Json instance = {{"prefab", prefabPath}};
  GameObject& o = Build(instance, parent, scene, nullptr, m_file, parent ? parent->Path() : "", {});
  m_roots.push_back(&o);
  return o;
}

// fileBase is the object that reference paths written in `file` start from: null for a scene file,
// the instance root for a prefab file. It follows the text being read, not the parent object, so a
// child listed on an instance in a scene file still resolves its paths through the scene.
GameObject& SceneBuilder::Build(const Json& j, GameObject* parent, Scene* scene, GameObject* fileBase,
                                const std::string& file, const std::string& parentPath, Nesting nesting) {
  if (!j.is_object()) Fail(file, parentPath, "an object entry must be a JSON object, found " + DescribeJson(j));
  std::string name;
  if (auto it = j.find("name"); it != j.end()) {
    if (!it->is_string()) Fail(file, parentPath, "\"name\" must be a string, found " + DescribeJson(*it));
    name = it->get<std::string>();
  }
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  for (auto& [key, value] : j.items())
    if (!IsObjectKey(key)) Fail(file, path, "unknown member '" + key + "'");
  // Roots come in at level 0, so the deepest accepted level is 63.
  if (nesting.levels >= kMaxObjectDepth)
    Fail(file, path, "children nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");

  if (j.contains("prefab")) {
    if (!j["prefab"].is_string()) Fail(file, path, "\"prefab\" must be a resource path");
    if (nesting.prefabs >= kMaxPrefabDepth) Fail(file, path, "prefabs nested too deep (does a prefab contain itself?)");
    std::string prefabPath = j["prefab"].get<std::string>();
    if (std::string why = CheckContentPath(prefabPath); !why.empty())
      Fail(file, path, "prefab path '" + prefabPath + "': " + why);
    std::string prefabFile = Resources::FilePath(prefabPath);
    auto doc = Resources::LoadJson(prefabPath);
    if (!doc) Fail(file, path, "no prefab at resource path '" + prefabPath + "'");
    auto type = doc->is_object() ? doc->find("type") : doc->end();
    if (!doc->is_object() || type == doc->end() || *type != "Prefab" || !doc->contains("object"))
      JsonPlace{prefabFile, ""}.Fail("a prefab file needs \"type\": \"Prefab\" and an \"object\"");
    // The prefab's own text resolves its paths from the instance root.
    GameObject& instance = Create("", parent, scene, file, path);
    // Inside the prefab file the instance is the base and one more prefab is open. The level stays
    // the same, because the prefab's object and the instance are one object.
    Apply((*doc)["object"], instance, &instance, prefabFile, path, true, {nesting.prefabs + 1, nesting.levels});
    if (!name.empty()) instance.SetName(name);
    // Comes after the prefab's object so that members written on the instance win, while its
    // components and children are added to the prefab's. Base, file and nesting are the outer ones
    // again, since this text belongs to the outer file.
    Apply(j, instance, fileBase, file, path, true, nesting);
    // Last, because child paths are looked up in the built tree, which by now includes children
    // the instance itself added.
    if (j.contains("overrides")) ApplyOverrides(j["overrides"], instance, fileBase, file, path, nesting);
    return instance;
  }
  if (j.contains("overrides")) Fail(file, path, "\"overrides\" belongs to a prefab instance");
  if (name.empty()) Fail(file, path, "an object needs a \"name\"");
  GameObject& obj = Create(name, parent, scene, file, path);
  Apply(j, obj, fileBase, file, path, true, nesting);
  return obj;
}

// An absent member leaves the object as it is, which lets prefab, instance and override be laid
// over one object in turn. Plain members are replaced by the later entry; components and children
// accumulate.
void SceneBuilder::Apply(const Json& j, GameObject& obj, GameObject* fileBase, const std::string& file,
                         const std::string& path, bool allowComponents, Nesting nesting) {
  const JsonPlace at{file, "object '" + path + "'"};
  if (!j.is_object()) at.Fail("expected an object, found " + DescribeJson(j));
  if (auto it = j.find("name"); it != j.end()) obj.SetName(AsString(*it, at.Member("name")));
  if (auto it = j.find("tag"); it != j.end()) obj.SetTag(AsString(*it, at.Member("tag")));
  if (auto it = j.find("layer"); it != j.end()) obj.SetLayer(static_cast<int>(AsInt(*it, at.Member("layer"), 0, 31)));
  if (auto it = j.find("active"); it != j.end()) obj.SetActive(AsBool(*it, at.Member("active")));
  if (auto it = j.find("position"); it != j.end())
    obj.GetTransform().SetLocalPosition(AsVec3(*it, at.Member("position"), kMaxCoordinate));
  if (auto it = j.find("rotation"); it != j.end())
    obj.GetTransform().SetLocalEulerAngles(AsVec3(*it, at.Member("rotation")));
  if (auto it = j.find("scale"); it != j.end())
    obj.GetTransform().SetLocalScale(AsVec3(*it, at.Member("scale"), kMaxCoordinate));

  if (allowComponents && j.contains("components")) {
    if (!j["components"].is_array()) Fail(file, path, "\"components\" must be a list");
    for (auto& cj : j["components"]) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        Fail(file, path, "a component needs a \"type\"");
      std::string typeName = cj["type"].get<std::string>();
      const RecordType* type = TypeRegistry::Get().Find(typeName);
      if (!type || !type->isComponent) Fail(file, path, "unknown component type '" + typeName + "'");
      if (!type->makeComponent) Fail(file, path, "component type '" + typeName + "' cannot be created");
      // Added first and filled in place, since m_pending keeps the address of each reference
      // field: the component must stay alive and unmoved until ResolveReferences has run.
      Component& c = obj.AddComponent(type->makeComponent());
      if (auto it = cj.find("enabled"); it != cj.end()) c.SetEnabled(AsBool(*it, at.Member("enabled")));
      Scene* scene = obj.GetScene();
      // The target of a reference may not be built yet, so only its path is noted. The entry
      // copies its strings, because it outlives this call.
      FieldReader reader{file, "object '" + path + "': " + typeName, [&, fileBase, scene, typeName](RefBase& ref, const std::string& p, const FieldType& t) {
                           m_pending.push_back({&ref, p, &t, fileBase, scene, "object '" + path + "': " + typeName, file});
                         }};
      reader.ReadRecord(*type, &c, cj, "type,enabled");
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) Fail(file, path, "\"children\" must be a list");
    for (auto& ch : j["children"]) Build(ch, &obj, nullptr, fileBase, file, path, {nesting.prefabs, nesting.levels + 1});
  }
}

// A change block mixes two kinds of keys. Component type names are applied to the matching
// component straight away; object members are gathered in objectPart and applied after the loop.
void SceneBuilder::ApplyOverrides(const Json& overrides, GameObject& instance, GameObject* fileBase,
                                  const std::string& file, const std::string& path, Nesting nesting) {
  if (!overrides.is_object()) Fail(file, path, "\"overrides\" must map child paths to changes");
  for (auto& [childPath, changes] : overrides.items()) {
    GameObject* target = (childPath.empty() || childPath == ".") ? &instance : instance.Find(childPath);
    std::string where = path + "/" + childPath;
    if (!target) Fail(file, path, "override of missing child '" + childPath + "'");
    if (!changes.is_object()) Fail(file, where, "an override must be an object");
    Json objectPart = Json::object();
    for (auto& [key, value] : changes.items()) {
      if (key == "components" || key == "children") {
        objectPart[key] = value;  // added to the instance's child
        continue;
      }
      if (IsObjectKey(key)) {
        objectPart[key] = value;
        continue;
      }
      const std::string typeName = key;  // named copy: lambdas cannot capture a structured binding
      const RecordType* type = TypeRegistry::Get().Find(typeName);
      if (!type || !type->isComponent) Fail(file, where, "unknown component type '" + typeName + "' in override");
      Component* c = nullptr;
      // The first match counts, and the name of a base type also finds a component derived from
      // it. ReadRecord is then given the component's actual type, so the derived type's fields can
      // be overridden too.
      for (auto& comp : target->Components())
        if (comp->GetType().IsA(*type)) {
          c = comp.get();
          break;
        }
      // A component listed under "components" in the same change block does not count here, as it
      // is added only after the loop.
      if (!c) Fail(file, where, "override of a " + typeName + " the object does not have");
      Scene* scene = target->GetScene();
      // Paths in an override start from the file that holds the override, hence fileBase and not
      // the instance. If the prefab gave the same field a path, both entries are resolved in the
      // order they were noted: the later one sets the final handle, but the earlier path must
      // still lead to an object.
      FieldReader reader{file, "object '" + where + "': " + typeName, [&, fileBase, scene, typeName](RefBase& ref, const std::string& p, const FieldType& t) {
                           m_pending.push_back({&ref, p, &t, fileBase, scene, "object '" + where + "': " + typeName, file});
                         }};
      if (!value.is_object()) reader.Fail("expected an object of fields, found " + DescribeJson(value));
      if (auto it = value.find("enabled"); it != value.end())
        c->SetEnabled(AsBool(*it, JsonPlace{file, "object '" + where + "': " + typeName}.Member("enabled")));
      reader.ReadRecord(c->GetType(), c, value, "enabled");
    }
    // Children added here sit one level below the instance; prefabs they name count as nested.
    Apply(objectPart, *target, fileBase, file, where, true, {nesting.prefabs, nesting.levels + 1});
  }
}

void SceneBuilder::ResolveReferences() {
  for (auto& p : m_pending) {
    GameObject* target = nullptr;
    // A base takes precedence over the scene, and "." is special only with a base. With neither of
    // them there is nowhere to look, and the reference fails as missing.
    if (p.base)
      target = (p.path == ".") ? p.base : p.base->Find(p.path);
    else if (p.scene)
      target = p.scene->Find(p.path);
    if (!target) throw ContentError(p.file + ": " + p.where + ": no object at path '" + p.path + "'");
    if (p.type->kind == FieldKind::ObjectRef) {
      p.ref->SetHandle(target->GetHandle());
      continue;
    }
    Component* c = p.type->findComponent(*target);
    if (!c) throw ContentError(p.file + ": " + p.where + ": object '" + p.path + "' has no component of the referenced type");
    p.ref->SetHandle(c->GetHandle());
  }
  m_pending.clear();
}

// References are filled before Activate, so hooks find them set. Each call has its own builder, so
// the object limit applies to one instantiation at a time.
GameObject* InstantiatePrefab(const std::string& prefabPath, GameObject* parent) {
  World& world = World::Current();
  SceneBuilder builder(world, Resources::FilePath(prefabPath));
  GameObject& root = builder.BuildPrefab(prefabPath, parent, nullptr);
  builder.ResolveReferences();
  world.Activate(root);
  return &root;
}

}  // namespace wm
