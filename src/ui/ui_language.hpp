#pragma once
// UILanguage: the language popup, one toggle a language (index = the id stored
// in "IDLanguage"); each toggle's object carries the SetLanguage of its choice.
#include <vector>

#include "ui/popup_manager.hpp"

class UILanguage : public PopupManager {
  WM_COMPONENT(UILanguage, PopupManager)
 public:
  std::vector<wm::Ref<wm::Toggle>> toggles;
  int id = 0;

  void SetCheckBox();

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
};
