#pragma once
// ItemName: the on-screen name of an object while the player aims at it.
#include <string>

#include "platform/core/engine.hpp"

class ItemName : public wm::Component {
  WM_COMPONENT(ItemName, wm::Component)
 public:
  std::string itemNameKey;  // a term key

  // The name in the current language.
  std::string LocalisedName() const;
};
