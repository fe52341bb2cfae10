/*
 * Keeps the five mode toggles, the stored mode and the rules text in step, and starts a new run.
 * Each time the popup is enabled, the stored mode is read and passed to SetMode; a toggle switched
 * on goes through OnSelectMode, which stores its number and then calls SetMode too. The two option
 * toggles write their own preferences at once. The start button does not pass the mode on: it
 * stays in the preference.
 */
#include "ui/ui_game_mode.hpp"

#include "core/game_constant.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "services/analytics_tracking.hpp"
#include "ui/language_manager.hpp"
#include "ui/main_menu_controller.hpp"

WM_REGISTER_COMPONENT(UIGameMode) {
  r.Field("txtGameRules", &UIGameMode::txtGameRules);
  r.Field("practiceMode", &UIGameMode::practiceMode).Field("easyMode", &UIGameMode::easyMode);
  r.Field("normalMode", &UIGameMode::normalMode).Field("hardMode", &UIGameMode::hardMode);
  r.Field("extremeMode", &UIGameMode::extremeMode);
  r.Field("bloodToggle", &UIGameMode::bloodToggle).Field("playWithScoreToggle", &UIGameMode::playWithScoreToggle);
  r.Field("id", &UIGameMode::id).Field("btnStart", &UIGameMode::btnStart);
}

using K = PlayerPrefsKey;

void UIGameMode::OnCreated() {
  if (auto* t = bloodToggle.Get()) {
    // Bound before SetIsOn, so if loading changes the toggle the handler runs, but it only writes
    // back the state just read.
    m_widgets.Add(t, &wm::Toggle::onValueChanged, [this](bool on) { OnValueBloodConfigChanged(on); });
    t->SetIsOn(Prefs::IntToBool(Prefs::GetInt(K::IsOnBloodConfig, 0)));
  }
  if (auto* t = playWithScoreToggle.Get()) {
    m_widgets.Add(t, &wm::Toggle::onValueChanged, [this](bool on) { OnValuePlayWithHighScoreConfigChanged(on); });
    t->SetIsOn(Prefs::IntToBool(Prefs::GetInt(K::IsOnPlayWithScore, 0)));
  }
  BindClose();
  // The mode toggles are bound here without setting any of them: the choice is made in OnEnabled.
  m_widgets.Add(practiceMode.Get(), &wm::Toggle::onValueChanged, [this](bool on) { OnTogglePracticeChanged(on); });
  m_widgets.Add(easyMode.Get(), &wm::Toggle::onValueChanged, [this](bool on) { OnToggleEasyChanged(on); });
  m_widgets.Add(normalMode.Get(), &wm::Toggle::onValueChanged, [this](bool on) { OnToggleNormalChanged(on); });
  m_widgets.Add(hardMode.Get(), &wm::Toggle::onValueChanged, [this](bool on) { OnToggleHardChanged(on); });
  m_widgets.Add(extremeMode.Get(), &wm::Toggle::onValueChanged, [this](bool on) { OnToggleExtremeChanged(on); });
  m_widgets.Add(btnStart.Get(), &wm::Button::onClick, [this] { LoadSceneGamePlay(); });
}

void UIGameMode::OnEnabled() {
  id = Prefs::GetInt(K::Current_Game_Mode, 0);
  SetMode(id);
}

// Shows a mode without storing it itself. The call can nest: for a stored 2 with normalMode off,
// SetIsOn(true) leads through OnToggleNormalChanged(true) and OnSelectMode(2) back to SetMode(2),
// where the toggle is already on and the chain ends.
void UIGameMode::SetMode(int mode) {
  struct Row {
    wm::Ref<wm::Toggle>* toggle;
    const char* rules;
    const char* event;
  };
  const Row rows[] = {{&practiceMode, "PracticeContent", GameConstant::PracticeMode},
                      {&easyMode, "EasyContent", GameConstant::EsayMode},
                      {&normalMode, "NormalContent", GameConstant::NormalMode},
                      {&hardMode, "HardContent", GameConstant::HardMode},
                      {&extremeMode, "ExtremeContent", GameConstant::ExtremeMode}};
  // The row index is the mode number, so the order of the rows must match the numbers the toggle
  // handlers pass. A number outside 1 to 4, such as 7 or -1, falls back to row 0, practice.
  const Row& row = rows[mode >= 1 && mode <= 4 ? mode : 0];
  // Switching an off toggle on runs its handler, which stores the mode and comes back here.
  if (auto* t = row.toggle->Get()) t->SetIsOn(true);
  AnalyticsTracking::TrackEvent(row.event);
  if (auto* label = txtGameRules.Get()) label->text = LanguageManager::Instance().GetResourceByKey(row.rules);
}

void UIGameMode::OnSelectMode(int mode) {
  Prefs::SetInt(K::Current_Game_Mode, mode);
  SetMode(mode);
}

// This handler and the four after it ignore switching off, so the toggle that loses the choice
// does not store a mode.
void UIGameMode::OnTogglePracticeChanged(bool isOn) {
  if (isOn) OnSelectMode(0);
}
void UIGameMode::OnToggleEasyChanged(bool isOn) {
  if (isOn) OnSelectMode(1);
}
void UIGameMode::OnToggleNormalChanged(bool isOn) {
  if (isOn) OnSelectMode(2);
}
void UIGameMode::OnToggleHardChanged(bool isOn) {
  if (isOn) OnSelectMode(3);
}
void UIGameMode::OnToggleExtremeChanged(bool isOn) {
  if (isOn) OnSelectMode(4);
}

void UIGameMode::OnValueBloodConfigChanged(bool isOn) { Prefs::SetInt(K::IsOnBloodConfig, Prefs::BoolToInt(isOn)); }

void UIGameMode::OnValuePlayWithHighScoreConfigChanged(bool isOn) {
  Prefs::SetInt(K::IsOnPlayWithScore, Prefs::BoolToInt(isOn));
}

void UIGameMode::LoadSceneGamePlay() {
  // Checked before anything is written, so without a scene loader the saved run stays as it was.
  if (!::LoadScene::Instance()) return;
  Prefs::SetInt(K::IsLoadSaveToContinuesGame, Prefs::BoolToInt(false));
  Prefs::SetInt(K::HasSaveGame, Prefs::BoolToInt(false));
  auto* menu = GetWorld().FindObjectOfType<MainMenuController>();
  if (!menu) return;
  wm::Log::Info("New run in mode {}", Prefs::GetInt(K::Current_Game_Mode, 0));
  if (auto* o = menu->InTroCutScene()) o->SetActive(true);
  else if (GameManager* gm = GameManager::_instance.Get(); gm && gm->GameUI.Get()) gm->GameUI.Get()->SetActive(true);  // no intro: walk at once
  if (auto* o = menu->BackGround()) o->SetActive(false);
  if (auto* o = menu->CanvasUI()) o->SetActive(false);
}

void UIGameMode::OnClose() {
  // Hidden first, so listeners of OnHidePopup find the popup already inactive.
  UIBase::OnClose();
  OnHidePopup.Raise();
}
