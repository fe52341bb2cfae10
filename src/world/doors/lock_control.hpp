#pragma once
// LockControl: a lock prop that takes its key (the carried object named `requireKeyName`),
// unlocks `doorToOpen` with it when set (the key is destroyed there), and switches on
// `cutScene` when set. Any other item or none does nothing, silently. The tester's ending
// jump switches the cutscene on too. Not saved.
#include <string>

#include "platform/core/engine.hpp"
#include "world/doors/door_controller.hpp"
#include "world/items/i_use.hpp"

class LockControl : public wm::Component, public IUse {
  WM_COMPONENT(LockControl, wm::Component)
 public:
  std::string requireKeyName;
  wm::Ref<DoorController> doorToOpen;
  bool isLock = true;
  wm::Ref<wm::GameObject> cutScene;

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;

 protected:
  void OnCreated() override;

 private:
  void PlayCutScene();
  wm::Subscriptions m_subs;
};
