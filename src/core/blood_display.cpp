/*
 * Reads the stored blood option once at creation, and checks the scene flag on every frame.
 */
#include "core/blood_display.hpp"

#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"

WM_REGISTER_COMPONENT(BloodDisplay) { r.Field("isDisableBlood", &BloodDisplay::isDisableBlood); }

void BloodDisplay::OnCreated() {
  // A missing key gives true; a stored 0 gives false.
  isDisplay = !Prefs::Exist(PlayerPrefsKey::IsOnBloodConfig) ||
              Prefs::IntToBool(Prefs::GetInt(PlayerPrefsKey::IsOnBloodConfig, 0));
}

void BloodDisplay::OnFrame() {
  if (isDisableBlood) GetGameObject().SetActive(false);
}
