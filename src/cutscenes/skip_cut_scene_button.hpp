#pragma once
// SkipCutSceneButton: the skip button of a skippable cutscene (meeting Mom, Lily
// lost, the spirits). Its button, on the same object, skips the cutscene found on
// `target`, or without one the cutscene among its parents.
#include "platform/core/engine.hpp"

class SkipCutSceneButton : public wm::Component {
  WM_COMPONENT(SkipCutSceneButton, wm::Component)
 public:
  wm::Ref<wm::GameObject> target;  // carries the cutscene component; none: a parent does

  void Skip();
 protected:
  void OnCreated() override;

 private:
  wm::Subscriptions m_subs;
};
