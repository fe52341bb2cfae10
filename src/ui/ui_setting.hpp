#pragma once
// UISetting: the settings popup. Its sliders and quality choice are components
// of their own; the popup itself shows the life points with a button that
// grants one, opens the language and credits popups through the menu, the
// privacy page in the browser, and switches full screen.
#include <string>

#include "ui/popup_manager.hpp"

class UISetting : public PopupManager {
  WM_COMPONENT(UISetting, PopupManager)
 public:
  wm::Ref<wm::Button> btnLanguage, btnCredits, btnPrivacy;
  wm::Ref<wm::Label> lifePointTxt;
  wm::Ref<wm::Button> btnGetLifePoint;
  int lifePoint = 0;
  // The game's own privacy page, shipped with it (a path in the assets folder).
  std::string privacyPage = "privacy/index.html";
  wm::Ref<wm::Toggle> fullscreenToggle;  // optional
  wm::Ref<wm::Toggle> frameRateToggle;   // optional: the frame rate read-out in play
  wm::Ref<wm::Button> btnProfile;         // optional: the local profile's name
  wm::Ref<wm::Button> btnControls;        // optional: opens controlsScreen over this one
  wm::Ref<wm::GameObject> controlsScreen;

  static inline wm::Signal<> OnShowUILanguage, OnShowUICredits, OnHidePopup;
  static inline wm::Signal<> OnShowUIPlayerName;

  void InitButton();
  void OnClickLanguage();
  void OnClickCredits();
  void OnClickPrivacy();
  void RequestLifePoint();
  void OnGetLifePointSuccessed();
  void OnSetCurrentLanguageProcess();
  void OnClose() override;
  void WriteLifePoint();

 protected:
  void OnCreated() override {}
  void OnFirstFrame() override;
  void OnEnabled() override;

 private:
  wm::Subscriptions m_subs;
  bool m_started = false;
};
