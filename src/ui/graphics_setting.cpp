/*
 * Applies the stored quality level at creation and lets the toggles change it, with ApplyGraphics
 * keeping the engine, the stored setting and idGraphicsQuality in step. Enabling re-reads the
 * stored level and sets the toggles from it.
 */
#include "ui/graphics_setting.hpp"

#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "platform/core/quality_level.hpp"

WM_REGISTER_COMPONENT(GraphicsSetting) {
  r.Field("toggles", &GraphicsSetting::toggles).Field("idGraphicsQuality", &GraphicsSetting::idGraphicsQuality);
}

void GraphicsSetting::OnCreated() {
  idGraphicsQuality = Prefs::GetInt(PlayerPrefsKey::id_GraphicsQuality, 0);
  ApplyGraphics(idGraphicsQuality);
  // The scene's binding: toggle i switched on applies level i.
  for (size_t i = 0; i < toggles.size(); ++i)
    m_widgets.Add(toggles[i].Get(), &wm::Toggle::onValueChanged, [this, i](bool on) {
      // A toggle going off applies nothing; the one going on decides the level.
      if (on) ApplyGraphics(int(i));
    });
}

void GraphicsSetting::OnEnabled() {
  idGraphicsQuality = Prefs::GetInt(PlayerPrefsKey::id_GraphicsQuality, 0);
  OnCheckGraphicsQuality();
}

void GraphicsSetting::ApplyGraphics(int id) {
  wm::QualityLevel::Set(id);  // out-of-range values go to the engine unchanged
  Prefs::SetInt(PlayerPrefsKey::id_GraphicsQuality, id);
  idGraphicsQuality = id;
}

// With three toggles and level 1 the states become off, on, off; a level without a toggle leaves
// them all off.
void GraphicsSetting::OnCheckGraphicsQuality() {
  for (size_t i = 0; i < toggles.size(); ++i)
    if (auto* t = toggles[i].Get()) t->SetIsOn(int(i) == idGraphicsQuality, false);
}
