#pragma once
// Configurable fields. Every component type (and every configuration asset or
// plain record type) registers its fields once; the scene loader, the resource
// loader and template copies read and write them through these descriptions, so
// no parsing code lives in the types themselves.
//
//   WM_REGISTER_COMPONENT(Hinge) {
//     r.Field("openAngle", &Hinge::openAngle);
//     r.Field("leaf", &Hinge::leaf);   // Ref<GameObject>: a path in the scene
//   }
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace wm {

class Component;
class GameObject;
struct RecordType;

enum class FieldKind { Bool, Int, Float, Double, String, Vec2, Vec3, Quat, Color, Enum, ObjectRef, ComponentRef, Asset, List, Record };

// A configuration asset by resource path; loaded when the field is read.
template <typename T>
class Asset {
 public:
  Asset() = default;
  Asset(std::shared_ptr<const T> value, std::string path) : m_value(std::move(value)), m_path(std::move(path)) {}
  const T* Get() const { return m_value.get(); }
  const T* operator->() const { return m_value.get(); }
  explicit operator bool() const { return m_value != nullptr; }
  const std::string& Path() const { return m_path; }

 private:
  template <typename>
  friend struct FieldTraits;
  std::shared_ptr<const T> m_value;
  std::string m_path;
};

struct FieldType {
  FieldKind kind = FieldKind::Int;
  size_t enumSize = 4;
  // ComponentRef: finds the referenced type on an object (first match).
  Component* (*findComponent)(GameObject&) = nullptr;
  // Asset: the asset record type, and access to the held value.
  const RecordType* assetType = nullptr;
  void (*setAsset)(void* field, std::shared_ptr<const void> value, const std::string& path) = nullptr;
  const std::string& (*assetPath)(const void* field) = nullptr;
  void (*copyAsset)(const void* from, void* to) = nullptr;
  // List
  std::shared_ptr<const FieldType> element;
  size_t (*listSize)(const void*) = nullptr;
  void (*listResize)(void*, size_t) = nullptr;
  void* (*listAt)(void*, size_t) = nullptr;
  // Record (nested plain record)
  const RecordType* record = nullptr;
};

struct FieldDesc {
  std::string name;
  FieldType type;
  std::function<void*(void*)> address;  // address of the field inside its owner
};

// A record type: a component, an asset or a plain nested record.
struct RecordType {
  std::string name;
  const RecordType* base = nullptr;
  std::vector<FieldDesc> fields;                    // own fields only
  std::function<std::shared_ptr<void>()> makeShared;  // assets and records
  std::function<std::unique_ptr<Component>()> makeComponent;  // components
  bool isComponent = false;
  uint32_t hooks = 0;  // components: which per-step hooks the type overrides (HookBits)
  // Records and assets: a check of the whole record once its fields are read (rules across
  // fields, paths that name files); empty when it holds, otherwise what is wrong.
  std::function<std::string(const void*)> check;

  // Own and inherited fields, base first.
  void ForEachField(const std::function<void(const FieldDesc&)>& f) const {
    if (base) base->ForEachField(f);
    for (const auto& d : fields) f(d);
  }
  const FieldDesc* FindField(const std::string& n) const;
  bool IsA(const RecordType& other) const {
    for (const RecordType* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  void Add(RecordType* t);
  const RecordType* Find(const std::string& name) const;
  const std::map<std::string, RecordType*>& All() const { return m_types; }

 private:
  std::map<std::string, RecordType*> m_types;
};

template <typename T>
struct FieldTraits;

template <typename T>
concept ReflectedRecord = requires { T::StaticType(); };

template <typename T>
FieldType MakeFieldType();

template <typename Owner>
class Fields {
 public:
  explicit Fields(RecordType& t) : m_type(t) {}
  template <typename M>
  Fields& Field(const char* name, M Owner::*member) {
    m_type.fields.push_back({name, MakeFieldType<M>(), [member](void* o) -> void* {
                               return &(static_cast<Owner*>(o)->*member);
                             }});
    return *this;
  }
  // Checked once every field is read: `f(record)` returns empty, or what is wrong.
  Fields& Check(std::string (*f)(const Owner&)) {
    m_type.check = [f](const void* o) { return f(*static_cast<const Owner*>(o)); };
    return *this;
  }

 private:
  RecordType& m_type;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename E>
struct IsVector<std::vector<E>> : std::true_type {
  using Element = E;
};
template <typename T>
struct IsRef : std::false_type {};
template <typename E>
struct IsRef<Ref<E>> : std::true_type {
  using Target = E;
};
template <typename T>
struct IsAsset : std::false_type {};
template <typename E>
struct IsAsset<Asset<E>> : std::true_type {
  using Target = E;
};

Component* FindComponentOn(GameObject& o, bool (*match)(Component*));

template <typename T>
FieldType MakeFieldType() {
  FieldType ft;
  if constexpr (std::is_same_v<T, bool>) ft.kind = FieldKind::Bool;
  else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int32_t>) ft.kind = FieldKind::Int;
  else if constexpr (std::is_same_v<T, float>) ft.kind = FieldKind::Float;
  else if constexpr (std::is_same_v<T, double>) ft.kind = FieldKind::Double;
  else if constexpr (std::is_same_v<T, std::string>) ft.kind = FieldKind::String;
  else if constexpr (std::is_same_v<T, Vec2>) ft.kind = FieldKind::Vec2;
  else if constexpr (std::is_same_v<T, Vec3>) ft.kind = FieldKind::Vec3;
  else if constexpr (std::is_same_v<T, Quat>) ft.kind = FieldKind::Quat;
  else if constexpr (std::is_same_v<T, Color>) ft.kind = FieldKind::Color;
  else if constexpr (std::is_enum_v<T>) {
    static_assert(sizeof(T) == 4 || sizeof(T) == 1, "enum fields are 8 or 32 bits");
    ft.kind = FieldKind::Enum;
    ft.enumSize = sizeof(T);
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    if constexpr (std::is_same_v<Target, GameObject>) {
      ft.kind = FieldKind::ObjectRef;
    } else {
      ft.kind = FieldKind::ComponentRef;
      ft.findComponent = [](GameObject& o) -> Component* {
        return FindComponentOn(o, [](Component* c) { return dynamic_cast<Target*>(c) != nullptr; });
      };
    }
  } else if constexpr (IsAsset<T>::value) {
    using Target = typename IsAsset<T>::Target;
    ft.kind = FieldKind::Asset;
    ft.assetType = &Target::StaticType();
    ft.setAsset = [](void* f, std::shared_ptr<const void> v, const std::string& path) {
      *static_cast<T*>(f) = T(std::static_pointer_cast<const Target>(v), path);
    };
    ft.assetPath = [](const void* f) -> const std::string& { return static_cast<const T*>(f)->Path(); };
    ft.copyAsset = [](const void* from, void* to) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Element;
    ft.kind = FieldKind::List;
    ft.element = std::make_shared<FieldType>(MakeFieldType<E>());
    ft.listSize = [](const void* v) { return static_cast<const T*>(v)->size(); };
    ft.listResize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); };
    ft.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
  } else if constexpr (ReflectedRecord<T>) {
    ft.kind = FieldKind::Record;
    ft.record = &T::StaticType();
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be configured");
  }
  return ft;
}

// Registers a record type (an asset or a nested plain record) once.
template <typename T>
RecordType& RegisterRecord(const char* name, void (*reflect)(Fields<T>&)) {
  auto* t = new RecordType();  // lives for the process, like the registry
  t->name = name;
  t->makeShared = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
  Fields<T> f(*t);
  reflect(f);
  TypeRegistry::Get().Add(t);
  return *t;
}

}  // namespace wm

// Declares a plain record or configuration asset type inside its struct.
#define WM_RECORD(Type)                                \
 public:                                               \
  static const ::wm::RecordType& StaticType();         \
  friend void wm_reflect_##Type(::wm::Fields<Type>&);

// Defines the registration, followed by the body that lists the fields:
//   WM_REGISTER_RECORD(Limits) { r.Field("easy", &Limits::easy); }
#define WM_REGISTER_RECORD(Type)                                                       \
  void wm_reflect_##Type(::wm::Fields<Type>& r);                               \
  const ::wm::RecordType& Type::StaticType() {                                         \
    static const ::wm::RecordType& t = ::wm::RegisterRecord<Type>(#Type, &wm_reflect_##Type); \
    return t;                                                                          \
  }                                                                                    \
  [[maybe_unused]] static const bool wm_registered_##Type = (Type::StaticType(), true); \
  void wm_reflect_##Type([[maybe_unused]] ::wm::Fields<Type>& r)
