#pragma once
// InteractiveIteamBase: a numbered, named interactive thing. Nothing in the house reads these
// yet; InteractiveItem answers with its object's name.
#include <cstdint>
#include <string>

#include "platform/core/engine.hpp"

class InteractiveIteamBase : public wm::Component {
  WM_COMPONENT(InteractiveIteamBase, wm::Component)
 public:
  int32_t IdItem = 0;
  std::string Name;

  virtual int32_t GetIDItem() const { return IdItem; }
  virtual std::string GetName() const { return Name; }
};
