#include "platform/scene/scene_builder.hpp"

#include "platform/core/content_error.hpp"
#include "platform/io/field_json.hpp"
#include "platform/io/resources.hpp"

namespace wm {
namespace {

constexpr int kMaxPrefabDepth = 16;  // a prefab that contains itself stops here

const char* kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                             "components", "children", "prefab", "overrides"};

bool IsObjectKey(const std::string& k) {
  for (const char* o : kObjectKeys)
    if (k == o) return true;
  return false;
}

}  // namespace

void SceneBuilder::Fail(const std::string& file, const std::string& path, const std::string& what) const {
  throw ContentError(file + ": object '" + path + "': " + what);
}

void SceneBuilder::BuildScene(const Json& doc, Scene& scene) {
  if (!doc.is_object()) throw ContentError(m_file + ": the scene is not a JSON object");
  for (auto& [key, value] : doc.items())
    if (key != "name" && key != "settings" && key != "objects")
      throw ContentError(m_file + ": unknown scene member '" + key + "'");
  if (doc.contains("settings")) {
    if (!doc["settings"].is_object()) throw ContentError(m_file + ": \"settings\" must be an object");
    scene.SetSettings(doc["settings"]);
  }
  if (!doc.contains("objects")) return;
  if (!doc["objects"].is_array()) throw ContentError(m_file + ": \"objects\" must be a list");
  for (auto& o : doc["objects"]) m_roots.push_back(&Build(o, nullptr, &scene, nullptr, m_file, "", 0));
}

GameObject& SceneBuilder::BuildObject(const Json& j, GameObject* parent, Scene* scene) {
  GameObject& o = Build(j, parent, scene, nullptr, m_file, parent ? parent->Path() : "", 0);
  m_roots.push_back(&o);
  return o;
}

GameObject& SceneBuilder::BuildPrefab(const std::string& prefabPath, GameObject* parent, Scene* scene) {
  Json instance = {{"prefab", prefabPath}};
  GameObject& o = Build(instance, parent, scene, nullptr, m_file, parent ? parent->Path() : "", 0);
  m_roots.push_back(&o);
  return o;
}

GameObject& SceneBuilder::Build(const Json& j, GameObject* parent, Scene* scene, GameObject* fileBase,
                                const std::string& file, const std::string& parentPath, int depth) {
  if (!j.is_object()) Fail(file, parentPath, "an object entry must be a JSON object");
  std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  for (auto& [key, value] : j.items())
    if (!IsObjectKey(key)) Fail(file, path, "unknown member '" + key + "'");

  if (j.contains("prefab")) {
    if (!j["prefab"].is_string()) Fail(file, path, "\"prefab\" must be a resource path");
    if (depth >= kMaxPrefabDepth) Fail(file, path, "prefabs nested too deep (does a prefab contain itself?)");
    std::string prefabPath = j["prefab"].get<std::string>();
    std::string prefabFile = Resources::FilePath(prefabPath);
    auto doc = Resources::LoadJson(prefabPath);
    if (!doc) Fail(file, path, "no prefab at resource path '" + prefabPath + "'");
    if (!doc->is_object() || doc->value("type", "") != "Prefab" || !doc->contains("object"))
      Fail(prefabFile, "", "a prefab file needs \"type\": \"Prefab\" and an \"object\"");
    // The prefab's own text resolves its paths from the instance root.
    GameObject& instance = m_world.CreateDormantObject("", parent, scene);
    Apply((*doc)["object"], instance, &instance, prefabFile, path, true, depth + 1);
    if (!name.empty()) instance.SetName(name);
    Apply(j, instance, fileBase, file, path, true, depth);
    if (j.contains("overrides")) ApplyOverrides(j["overrides"], instance, fileBase, file, path);
    return instance;
  }
  if (j.contains("overrides")) Fail(file, path, "\"overrides\" belongs to a prefab instance");
  if (name.empty()) Fail(file, path, "an object needs a \"name\"");
  GameObject& obj = m_world.CreateDormantObject(name, parent, scene);
  Apply(j, obj, fileBase, file, path, true, depth);
  return obj;
}

void SceneBuilder::Apply(const Json& j, GameObject& obj, GameObject* fileBase, const std::string& file,
                         const std::string& path, bool allowComponents, int depth) {
  auto vec = [&](const char* key, Vec3& out) {
    if (!j.contains(key)) return false;
    if (!ReadVec3(j[key], out)) Fail(file, path, std::string("\"") + key + "\" must be [x, y, z]");
    return true;
  };
  if (j.contains("name")) {
    if (!j["name"].is_string()) Fail(file, path, "\"name\" must be a string");
    obj.SetName(j["name"].get<std::string>());
  }
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) Fail(file, path, "\"tag\" must be a string");
    obj.SetTag(j["tag"].get<std::string>());
  }
  if (j.contains("layer")) {
    if (!j["layer"].is_number_integer() || j["layer"].get<int>() < 0 || j["layer"].get<int>() > 31)
      Fail(file, path, "\"layer\" must be an integer from 0 to 31");
    obj.SetLayer(j["layer"].get<int>());
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) Fail(file, path, "\"active\" must be true or false");
    obj.SetActive(j["active"].get<bool>());
  }
  Vec3 v;
  if (vec("position", v)) obj.GetTransform().SetLocalPosition(v);
  if (vec("rotation", v)) obj.GetTransform().SetLocalEulerAngles(v);
  if (vec("scale", v)) obj.GetTransform().SetLocalScale(v);

  if (allowComponents && j.contains("components")) {
    if (!j["components"].is_array()) Fail(file, path, "\"components\" must be a list");
    for (auto& cj : j["components"]) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        Fail(file, path, "a component needs a \"type\"");
      std::string typeName = cj["type"].get<std::string>();
      const RecordType* type = TypeRegistry::Get().Find(typeName);
      if (!type || !type->isComponent) Fail(file, path, "unknown component type '" + typeName + "'");
      if (!type->makeComponent) Fail(file, path, "component type '" + typeName + "' cannot be created");
      Component& c = obj.AddComponent(type->makeComponent());
      if (cj.contains("enabled")) {
        if (!cj["enabled"].is_boolean()) Fail(file, path, "\"enabled\" must be true or false");
        c.SetEnabled(cj["enabled"].get<bool>());
      }
      Scene* scene = obj.GetScene();
      FieldReader reader{file, "object '" + path + "': " + typeName, [&, fileBase, scene, typeName](RefBase& ref, const std::string& p, const FieldType& t) {
                           m_pending.push_back({&ref, p, &t, fileBase, scene, "object '" + path + "': " + typeName, file});
                         }};
      reader.ReadRecord(*type, &c, cj, "type,enabled");
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) Fail(file, path, "\"children\" must be a list");
    for (auto& ch : j["children"]) Build(ch, &obj, nullptr, fileBase, file, path, depth);
  }
}

void SceneBuilder::ApplyOverrides(const Json& overrides, GameObject& instance, GameObject* fileBase,
                                  const std::string& file, const std::string& path) {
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
      const RecordType* type = TypeRegistry::Get().Find(key);
      if (!type || !type->isComponent) Fail(file, where, "unknown component type '" + key + "' in override");
      Component* c = nullptr;
      for (auto& comp : target->Components())
        if (comp->GetType().IsA(*type)) {
          c = comp.get();
          break;
        }
      if (!c) Fail(file, where, "override of a " + key + " the object does not have");
      Scene* scene = target->GetScene();
      FieldReader reader{file, "object '" + where + "': " + key, [&, fileBase, scene, key](RefBase& ref, const std::string& p, const FieldType& t) {
                           m_pending.push_back({&ref, p, &t, fileBase, scene, "object '" + where + "': " + key, file});
                         }};
      Json fields = value;
      if (fields.is_object() && fields.contains("enabled")) {
        c->SetEnabled(fields["enabled"].get<bool>());
        fields.erase("enabled");
      }
      reader.ReadRecord(c->GetType(), c, fields);
    }
    Apply(objectPart, *target, fileBase, file, where, true, 0);
  }
}

void SceneBuilder::ResolveReferences() {
  for (auto& p : m_pending) {
    GameObject* target = nullptr;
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

GameObject* InstantiatePrefab(const std::string& prefabPath, GameObject* parent) {
  World& world = World::Current();
  SceneBuilder builder(world, Resources::FilePath(prefabPath));
  GameObject& root = builder.BuildPrefab(prefabPath, parent, nullptr);
  builder.ResolveReferences();
  world.Activate(root);
  return &root;
}

}  // namespace wm
