#pragma once
// InteractiveItem: an InteractiveIteamBase named by its scene object. Saved under
// "interactive" with an empty record; loading it changes nothing.
#include "save/saveable.hpp"
#include "world/items/interactive_iteam_base.hpp"

class InteractiveItem : public InteractiveIteamBase, public ISaveable {
  WM_COMPONENT(InteractiveItem, InteractiveIteamBase)
 public:
  std::string GetName() const override { return GetGameObject().Name(); }

  std::string GetKey() const override { return "interactive"; }
  std::optional<SaveRecord> OnSave() override { return SaveRecord{}; }
  void OnLoad() override {}
};
