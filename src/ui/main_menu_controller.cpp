/*
 * Runs the main menu: its buttons open popups, continue the saved run, sign in or out, or quit.
 * Play, Settings and the high scores each show a popup and hide the menu's buttons and logo; the
 * popup's OnHidePopup signal brings them back. Each frame the menu also keeps the gameplay
 * interface hidden, updates the Continue button and may ask for the player's name.
 */
#include "ui/main_menu_controller.hpp"

#include "audio/audio_manager.hpp"
#include "core/game_constant.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "services/game_services_manager.hpp"
#include "ui/language_manager.hpp"
#include "ui/ui_game_mode.hpp"
#include "services/ui_hight_score.hpp"
#include "ui/ui_setting.hpp"
#include "game_version.hpp"

WM_REGISTER_COMPONENT(MainMenuController) {
  r.Field("btnPlay", &MainMenuController::btnPlay).Field("btnHightScore", &MainMenuController::btnHightScore);
  r.Field("btnSetting", &MainMenuController::btnSetting).Field("btnContinues", &MainMenuController::btnContinues);
  r.Field("btnQuit", &MainMenuController::btnQuit).Field("btnSignIn", &MainMenuController::btnSignIn);
  r.Field("objLeft", &MainMenuController::objLeft).Field("objRight", &MainMenuController::objRight);
  r.Field("Logo", &MainMenuController::Logo);
  r.Field("_UISetting", &MainMenuController::_UISetting).Field("_UILanguage", &MainMenuController::_UILanguage);
  r.Field("_UICredits", &MainMenuController::_UICredits).Field("_UIHightScore", &MainMenuController::_UIHightScore);
  r.Field("_UIGameMode", &MainMenuController::_UIGameMode);
  r.Field("versionTxt", &MainMenuController::versionTxt).Field("introCutScene", &MainMenuController::introCutScene);
  r.Field("canvasUI", &MainMenuController::canvasUI).Field("backGround", &MainMenuController::backGround);
  r.Field("_UIPlayerName", &MainMenuController::_UIPlayerName);
}

// References not set in the scene are skipped, so callers need not check them.
void MainMenuController::Show(const wm::Ref<wm::GameObject>& o, bool on) {
  if (auto* g = o.Get()) g->SetActive(on);
}

// Before the first frame: buttons, then the popups' signals (all withdrawn with the menu).
void MainMenuController::OnFirstFrame() {
  OnCheckButton();
  // Language, credits and player name are asked for by Settings and open without touching the
  // menu's buttons, which Settings has already hidden.
  m_subs.Add(UISetting::OnShowUILanguage, [this] { OnShowLanguage(); });
  m_subs.Add(UISetting::OnShowUICredits, [this] { OnShowCredits(); });
  m_subs.Add(UISetting::OnShowUIPlayerName, [this] { Show(_UIPlayerName, true); });
  // The three popups that hide the buttons share one way back; a new popup that calls
  // OnHidebtnOnScene needs such a signal too, or the menu stays empty.
  m_subs.Add(UISetting::OnHidePopup, [this] { OnShowbtnOnScene(); });
  m_subs.Add(UIHightScore::OnHidePopup, [this] { OnShowbtnOnScene(); });
  m_subs.Add(UIGameMode::OnHidePopup, [this] { OnShowbtnOnScene(); });
}

void MainMenuController::OnEnabled() {
  AudioManager::PlaySound("AmbienceSound", true, true);
  // The label is not bound to its term, so it is written anew each time the menu is enabled, in
  // the language of that moment.
  WriteVersion();
}

void MainMenuController::WriteVersion() {
  if (auto* label = versionTxt.Get())
    label->text = fmt::format("{0} {1}", LanguageManager::Instance().GetResourceByKey("Version"), kGameVersion);
}

void MainMenuController::OnFrame() {
  // The in-game interface of this scene stays out of sight under the menu.
  if (GameManager* gm = GameManager::_instance.Get()) {
    // Repeated each frame, so an interface that something else switches on is hidden again.
    Show(gm->GameUI, false);
    // The help text's parent is switched off, not the label itself; a label without a parent is
    // left alone.
    if (wm::Label* help = gm->helperTxt.Get(); help && help->GetGameObject().Parent()) help->GetGameObject().Parent()->SetActive(false);
  }
  // Read each frame, so the button follows a save that appears or goes while the menu is open. No
  // stored key means no save.
  if (auto* b = btnContinues.Get()) b->interactable = Prefs::IntToBool(Prefs::GetInt(PlayerPrefsKey::HasSaveGame, 0));
  // The local profile asks for a name once, over the menu.
  if (!m_askedName && _UIPlayerName.Get() && GameServicesManager::Instance().NeedsPlayerName()) {
    // Set before showing, so that closing the popup without giving a name does not bring it back
    // in the next frame. The flag lives in this component, so a newly loaded menu may ask again.
    m_askedName = true;
    Show(_UIPlayerName, true);
  }
}

void MainMenuController::OnCheckButton() {
  m_widgets.Add(btnPlay.Get(), &wm::Button::onClick, [this] { OnClickPlay(); });
  m_widgets.Add(btnSetting.Get(), &wm::Button::onClick, [this] { OnClickSetting(); });
  m_widgets.Add(btnHightScore.Get(), &wm::Button::onClick, [this] { OnlcikHightScore(); });
  m_widgets.Add(btnContinues.Get(), &wm::Button::onClick, [this] { OnClickContinue(); });
  m_widgets.Add(btnQuit.Get(), &wm::Button::onClick, [this] { QuitGame(); });
  m_widgets.Add(btnSignIn.Get(), &wm::Button::onClick, [this] { OnClickSignIn(); });
}

void MainMenuController::OnClickPlay() {
  Show(_UIGameMode, true);
  OnHidebtnOnScene();
}

void MainMenuController::OnlcikHightScore() {
  Show(_UIHightScore, true);
  OnHidebtnOnScene();
}

void MainMenuController::OnClickSetting() {
  Show(_UISetting, true);
  OnHidebtnOnScene();
}

void MainMenuController::OnShowLanguage() { Show(_UILanguage, true); }
void MainMenuController::OnShowCredits() { Show(_UICredits, true); }

void MainMenuController::OnHidebtnOnScene() {
  Show(objLeft, false);
  Show(objRight, false);
  Show(Logo, false);
}

void MainMenuController::OnShowbtnOnScene() {
  Show(objLeft, true);
  Show(objRight, true);
  Show(Logo, true);
}

void MainMenuController::OnClickContinue() {
  Show(canvasUI, false);
  ::LoadScene* loader = ::LoadScene::Instance();
  if (!loader) return;
  // Stored before Load, so it is in place by the time the gameplay scene starts, and only once a
  // loader is found, so that it is not left set when nothing gets loaded.
  Prefs::SetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame, Prefs::BoolToInt(true));
  wm::Log::Info("Main menu: continuing the saved run");
  loader->Load(GameConstant::name_GamePlay);
}

void MainMenuController::LogOutGameServices() { GameServicesManager::Instance().SignOut(); }

// One button serves both ways: it signs out when the services are initialized and starts them
// otherwise.
void MainMenuController::OnClickSignIn() {
  GameServicesManager& services = GameServicesManager::Instance();
  if (services.IsInitialized()) {
    wm::Log::Info("Main menu: sign out");
    LogOutGameServices();
  } else {
    wm::Log::Info("Main menu: sign in");
    services.Init();
  }
}

void MainMenuController::QuitGame() {
  wm::Log::Info("Main menu: quit");
  GetWorld().RequestQuit();
}
