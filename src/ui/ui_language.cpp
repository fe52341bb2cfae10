/*
 * Links each language toggle to the SetLanguage on its own object and ticks the stored choice when
 * the popup starts.
 */
#include "ui/ui_language.hpp"

#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "ui/set_language.hpp"

WM_REGISTER_COMPONENT(UILanguage) { r.Field("toggles", &UILanguage::toggles).Field("id", &UILanguage::id); }

void UILanguage::OnCreated() {
  id = Prefs::GetInt(PlayerPrefsKey::ID_LANGUAGE, 0);
  BindClose();
  // The choices: toggle i switched on applies the language of its object with id i.
  for (size_t i = 0; i < toggles.size(); ++i) {
    wm::Toggle* t = toggles[i].Get();
    if (!t) continue;
    // A toggle without a SetLanguage is still bound: it updates id but applies nothing.
    wm::Ref<SetLanguage> choice = t->GetGameObject().GetComponent<SetLanguage>();
    m_widgets.Add(t, &wm::Toggle::onValueChanged, [this, choice, i](bool on) {
      if (!on) return;
      id = int(i);
      if (SetLanguage* c = choice.Get()) c->ApplyLanguage(int(i));
    });
  }
}

void UILanguage::OnFirstFrame() { SetCheckBox(); }

// Ticks the box silently, so the handler does not apply and store the language again. An id with
// no toggle, such as -1, or 5 with five toggles, ticks nothing.
void UILanguage::SetCheckBox() {
  if (id >= 0 && size_t(id) < toggles.size())
    if (auto* t = toggles[size_t(id)].Get()) t->SetIsOn(true, false);
}
