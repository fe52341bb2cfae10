#pragma once
// TesterKey: opens and closes the tester's panel with a key, in runs started with --tester
// (a player's game never reacts to it). It sits on an object that stays switched on, since
// the panel itself is off while hidden.
#include <string>

#include "platform/core/engine.hpp"

class CheatingManager;

class TesterKey : public wm::Component {
  WM_COMPONENT(TesterKey, wm::Component)
 public:
  // Set once at start-up from the command line.
  static inline bool allowed = false;

  wm::Ref<wm::GameObject> panel;  // the object holding the CheatingManager
  std::string key = "F9";

  // Shows the panel when hidden, hides it when shown.
  void Toggle();
  // The panel's manager (also while the panel is switched off).
  CheatingManager* Manager() const;

 protected:
  void OnFrame() override;
};
