#pragma once
// Shows a help text when a map starts.
#include <string>

#include "platform/core/engine.hpp"

class StartMap : public wm::Component {
  WM_COMPONENT(StartMap, wm::Component)
 public:
  std::string helpText;  // a term
  float timeShowHelpText = 0;  // seconds

 protected:
  void OnFirstFrame() override;
};
