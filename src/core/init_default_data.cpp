/*
 * Registers the record's fields by name so first-start values can come from data; no value is
 * checked or limited here.
 */
#include "core/init_default_data.hpp"

WM_REGISTER_RECORD(InitDefaultData) {
  r.Field("GraphicMode", &InitDefaultData::GraphicMode).Field("Language", &InitDefaultData::Language);
  r.Field("MusicVolume", &InitDefaultData::MusicVolume).Field("SoundVolume", &InitDefaultData::SoundVolume);
  r.Field("Sensitivity", &InitDefaultData::Sensitivity).Field("Joystick", &InitDefaultData::Joystick);
  r.Field("LifePoint", &InitDefaultData::LifePoint);
}
