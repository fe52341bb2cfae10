#pragma once
// MainMenuController: the main menu over the night view of the house. Play,
// continue (while a saved run exists), best times, settings, sign-in/out and
// quit; popups open over it and its side panels hide while a first-level popup
// is up. The menu's ambience plays while it is shown.
#include "ui/ui_base.hpp"

class MainMenuController : public UIBase {
  WM_COMPONENT(MainMenuController, UIBase)
 public:
  wm::Ref<wm::Button> btnPlay, btnHightScore, btnSetting, btnContinues;
  wm::Ref<wm::Button> btnQuit;
  wm::Ref<wm::Button> btnSignIn;  // signs out when signed in, else signs in
  wm::Ref<wm::GameObject> objLeft, objRight, Logo;
  wm::Ref<wm::GameObject> _UISetting, _UILanguage, _UICredits, _UIHightScore, _UIGameMode;
  wm::Ref<wm::Label> versionTxt;
  wm::Ref<wm::GameObject> introCutScene, canvasUI, backGround;
  // The local profile's name prompt, shown once when the menu first appears (optional).
  wm::Ref<wm::GameObject> _UIPlayerName;

  wm::GameObject* InTroCutScene() const { return introCutScene.Get(); }
  void InTroCutScene(wm::GameObject* o) { introCutScene = o; }
  wm::GameObject* CanvasUI() const { return canvasUI.Get(); }
  void CanvasUI(wm::GameObject* o) { canvasUI = o; }
  wm::GameObject* BackGround() const { return backGround.Get(); }
  void BackGround(wm::GameObject* o) { backGround = o; }

  void OnCheckButton();
  void OnClickPlay();
  void OnlcikHightScore();
  void OnClickSetting();
  void OnShowLanguage();
  void OnShowCredits();
  void OnHidebtnOnScene();
  void OnShowbtnOnScene();
  void OnClickContinue();
  void LogOutGameServices();
  // The sign-in button: out when signed in, else in.
  void OnClickSignIn();
  void QuitGame();
  // "Version 0.1.0" in the current language.
  void WriteVersion();

 protected:
  void OnCreated() override {}
  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  static void Show(const wm::Ref<wm::GameObject>& o, bool on);
  wm::Subscriptions m_subs;
  bool m_askedName = false;
};
