#pragma once
// Shorthands on labels and terms for screens that bind their texts.
#include <string>

#include "ui/i18n_manager.hpp"

struct I18nExtension {
  static void SetTextI18n(wm::Label* label, const std::string& key, const I18nParams* paramValues = nullptr,
                          bool disableBestFit = false) {
    I18nManager::SetLabelTerm(label, key, paramValues, false);
  }
  static std::string GetTextI18n(const std::string& term, const I18nParams* paramValues = nullptr) {
    return I18nManager::GetTextI18n(term, paramValues);
  }
};
