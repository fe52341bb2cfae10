/*
 * Connects the settings popup's widgets to what they change. Most buttons only raise static
 * signals, leaving it to subscribers to open the other popups, while the toggles act on the
 * display mode or a preference directly. Life points make a round trip: the button raises
 * GameManager's signal, and this popup's own subscription adds the point, rewrites the label and
 * stores the count. The handlers and subscriptions are made in OnFirstFrame, whereas OnEnabled
 * refreshes the displayed values at each showing.
 */
#include "ui/ui_setting.hpp"

#include "core/game_manager.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/ui/display_mode.hpp"
#include "platform/ui/url_opener.hpp"
#include "ui/comfort_settings.hpp"
#include "ui/control_prefs.hpp"
#include "ui/language_manager.hpp"
#include "ui/set_language.hpp"

WM_REGISTER_COMPONENT(UISetting) {
  r.Field("btnLanguage", &UISetting::btnLanguage).Field("btnCredits", &UISetting::btnCredits);
  r.Field("btnPrivacy", &UISetting::btnPrivacy).Field("lifePointTxt", &UISetting::lifePointTxt);
  r.Field("btnGetLifePoint", &UISetting::btnGetLifePoint).Field("lifePoint", &UISetting::lifePoint);
  r.Field("privacyPage", &UISetting::privacyPage).Field("fullscreenToggle", &UISetting::fullscreenToggle);
  r.Field("frameRateToggle", &UISetting::frameRateToggle);
  r.Field("btnProfile", &UISetting::btnProfile)
      .Field("btnControls", &UISetting::btnControls).Field("controlsScreen", &UISetting::controlsScreen);
}

// When it starts: canvas, buttons, then the two signals (withdrawn when it goes).
void UISetting::OnFirstFrame() {
  FindCanvas();
  InitButton();
  m_widgets.Add(btnGetLifePoint.Get(), &wm::Button::onClick, [this] { RequestLifePoint(); });
  if (auto* t = fullscreenToggle.Get()) {
    // Set before the handler is added, so showing the current mode can't itself switch it.
    t->SetIsOn(wm::DisplayMode::Fullscreen(), false);
    m_widgets.Add(t, &wm::Toggle::onValueChanged, [](bool on) { wm::DisplayMode::SetFullscreen(on); });
  }
  if (auto* t = frameRateToggle.Get()) {
    t->SetIsOn(ComfortSettings::Flag(ControlPrefs::ShowFrameRate, false), false);
    m_widgets.Add(t, &wm::Toggle::onValueChanged, [](bool on) { Prefs::SetInt(ControlPrefs::ShowFrameRate, Prefs::BoolToInt(on)); });
  }
  m_subs.Add(GameManager::GetLifePointSuccessed, [this] { OnGetLifePointSuccessed(); });
  // The label contains a translated word, so it has to be written again when the language changes.
  m_subs.Add(SetLanguage::OnSetCurrentLanguage, [this] { OnSetCurrentLanguageProcess(); });
  m_started = true;
}

void UISetting::OnEnabled() {
  // With nothing stored, lifePoint keeps the value it already has.
  if (Prefs::Exist(PlayerPrefsKey::LifePoint)) lifePoint = Prefs::GetInt(PlayerPrefsKey::LifePoint, 0);
  if (auto* t = fullscreenToggle.Get()) t->SetIsOn(wm::DisplayMode::Fullscreen(), false);
  if (auto* t = frameRateToggle.Get()) t->SetIsOn(ComfortSettings::Flag(ControlPrefs::ShowFrameRate, false), false);
  WriteLifePoint();
}

// Optional buttons need no test here, since WidgetBindings::Add ignores a null widget.
void UISetting::InitButton() {
  m_widgets.Add(btnLanguage.Get(), &wm::Button::onClick, [this] { OnClickLanguage(); });
  m_widgets.Add(btnCredits.Get(), &wm::Button::onClick, [this] { OnClickCredits(); });
  m_widgets.Add(btnPrivacy.Get(), &wm::Button::onClick, [this] { OnClickPrivacy(); });
  m_widgets.Add(btnProfile.Get(), &wm::Button::onClick, [] { OnShowUIPlayerName.Raise(); });
  m_widgets.Add(btnControls.Get(), &wm::Button::onClick, [this] {
    if (wm::GameObject* screen = controlsScreen.Get()) screen->SetActive(true);
  });
  // Needed here because this class overrides OnCreated with an empty body, so UIBase's version,
  // which binds the close button for other popups, doesn't run.
  BindClose();
}

void UISetting::OnClickLanguage() { OnShowUILanguage.Raise(); }
void UISetting::OnClickCredits() { OnShowUICredits.Raise(); }

void UISetting::OnClickPrivacy() { wm::UrlOpener::OpenFile(wm::AssetFolder::Path() + "/" + privacyPage); }

// Works through the subscription made in OnFirstFrame, so a grant raised anywhere else is counted
// in the same way.
void UISetting::RequestLifePoint() { GameManager::GetLifePointSuccessed.Raise(); }

void UISetting::OnGetLifePointSuccessed() {
  lifePoint += 1;
  WriteLifePoint();
  Prefs::SetInt(PlayerPrefsKey::LifePoint, lifePoint);
}

void UISetting::OnSetCurrentLanguageProcess() { WriteLifePoint(); }

void UISetting::WriteLifePoint() {
  // With lifePoint at 2 the label reads the translated word followed by ": 2/3".
  if (auto* label = lifePointTxt.Get())
    label->text = fmt::format("{0}: {1}/{2}", LanguageManager::Instance().GetResourceByKey("LifePoint"), lifePoint, 3);
}

// Hides the popup first, so subscribers to OnHidePopup find it already closed.
void UISetting::OnClose() {
  UIBase::OnClose();
  OnHidePopup.Raise();
}
