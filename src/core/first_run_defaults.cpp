/*
 * Seeds the preferences from an asset, guarded by a stored flag so that later player choices are
 * not overwritten.
 */
#include "core/first_run_defaults.hpp"

#include "core/game_mode_enum.hpp"
#include "core/init_default_data.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "platform/core/log.hpp"
#include "platform/io/resources.hpp"

bool ApplyFirstRunDefaults() {
  using K = PlayerPrefsKey;
  if (Prefs::IntToBool(Prefs::GetInt(K::IsInitForFirstGame, 0))) return false;
  auto data = wm::Resources::Load<InitDefaultData>("ScriptableObject/InitDefaultData");
  if (!data) {
    wm::Log::Warn("Not found ScriptableObject/InitDefaultData: first-run defaults not written");
    return false;
  }
  Prefs::SetInt(K::id_GraphicsQuality, data->GraphicMode);
  // The mode is fixed to Easy here; the other values come from the asset.
  Prefs::SetInt(K::Current_Game_Mode, static_cast<int32_t>(GameModeEnum::Easy));
  Prefs::SetFloat(K::Current_Music, data->MusicVolume);
  Prefs::SetFloat(K::Current_Sound, data->SoundVolume);
  Prefs::SetFloat(K::Sensitivity, data->Sensitivity);
  Prefs::SetFloat(K::JoystickSize, data->Joystick);
  Prefs::SetInt(K::LifePoint, data->LifePoint);
  // Written last, because the early return above takes this flag to mean that every default has
  // been set.
  Prefs::SetInt(K::IsInitForFirstGame, 1);
  return true;
}
