#pragma once
// UIGameMode: the mode popup. Five exclusive mode toggles with the selected
// mode's rules, the blood and timed-score options, and the start of a new run
// (the saved run is forfeited and the intro plays in this scene).
#include "ui/ui_base.hpp"

class UIGameMode : public UIBase {
  WM_COMPONENT(UIGameMode, UIBase)
 public:
  wm::Ref<wm::Label> txtGameRules;
  wm::Ref<wm::Toggle> practiceMode, easyMode, normalMode, hardMode, extremeMode;
  wm::Ref<wm::Toggle> bloodToggle, playWithScoreToggle;  // optional
  int id = 0;
  // The start button (bound to LoadSceneGamePlay when set).
  wm::Ref<wm::Button> btnStart;

  static inline wm::Signal<> OnHidePopup;

  void SetMode(int id);
  void OnSelectMode(int id);
  void OnTogglePracticeChanged(bool isOn);
  void OnToggleEasyChanged(bool isOn);
  void OnToggleNormalChanged(bool isOn);
  void OnToggleHardChanged(bool isOn);
  void OnToggleExtremeChanged(bool isOn);
  void OnValueBloodConfigChanged(bool isOn);
  void OnValuePlayWithHighScoreConfigChanged(bool isOn);
  void LoadSceneGamePlay();
  void OnClose() override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
};
