#pragma once
// SkipCutSceneButton: the skip button of a skippable cutscene (meeting Mom, Lily
// lost, the spirits). Its button, on the same object, skips the cutscene found on
// `target`.
#include "platform/core/engine.hpp"

class SkipCutSceneButton : public wm::Component {
  WM_COMPONENT(SkipCutSceneButton, wm::Component)
 public:
  wm::Ref<wm::GameObject> target;  // carries the cutscene component

  void Skip();

 protected:
  void OnCreated() override;

 private:
  wm::Subscriptions m_subs;
};
