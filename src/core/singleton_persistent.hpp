#pragma once
// A scene service that exists once for the whole run and survives scene changes.
// The first created copy becomes the instance; a later copy (a scene loaded again)
// destroys its whole object at the end of the frame.
//
//   class LoadScene : public SingletonPersistent<LoadScene> {
//     WM_COMPONENT(LoadScene, SingletonPersistent<LoadScene>)
//     void OnInstanceCreated() override;   // own creation work, instance only
//   };
//
// A service under a parent object is the instance while its scene is loaded but
// is not kept across scene changes (only root objects can be).
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/world.hpp"

template <typename T>
class SingletonPersistent : public wm::Component {
 public:
  // The live instance, or null (also once it has been destroyed).
  static T* Instance() { return s_instance.Get(); }
  static bool IsInstanced() { return s_instance.Get() != nullptr; }

 protected:
  // Registers or discards this copy, then keeps a root object across scene
  // changes. Derived classes put their creation work in OnInstanceCreated, which
  // a discarded copy skips, so a copy never overwrites the instance's state.
  void OnCreated() final {
    T* self = static_cast<T*>(this);
    wm::GameObject& object = GetGameObject();
    if (!s_instance.Get()) {
      s_instance = self;
    } else if (s_instance.Get() != self) {
      GetWorld().Destroy(&object);
      return;
    }
    if (!object.Parent()) wm::DontDestroyOnLoad(object);
    OnInstanceCreated();
  }
  // After the base creation step, on the registered instance only.
  virtual void OnInstanceCreated() {}

 private:
  static inline wm::Ref<T> s_instance;
};
