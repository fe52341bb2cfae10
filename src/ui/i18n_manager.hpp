#pragma once
// I18nManager: binds labels to terms with parameters. A persistent service of the
// start-up scene; its operations keep no state and work without an instance
// (tests, tools).
#include <map>
#include <string>

#include "core/singleton_persistent.hpp"

namespace wm {
class Label;
}

using I18nParams = std::map<std::string, std::string>;

class I18nManager : public SingletonPersistent<I18nManager> {
  WM_COMPONENT(I18nManager, SingletonPersistent<I18nManager>)
 public:
  static std::string GetCurrentLanguage();
  static void ChangeLanguage(const std::string& NewLanguage);
  static bool CheckTermExist(const std::string& term);
  // The translation with each "{[name]}" replaced by its value; a term the table
  // lacks (or that is empty here) comes back as itself, parameters not applied.
  static std::string GetTextI18n(const std::string& term, const I18nParams* paramValues = nullptr);
  // Binds `label` to `newTerm` so that it follows language changes; a missing term
  // logs "Term not Existed : " (unless empty), unbinds the label and shows the term.
  static void SetLabelTerm(wm::Label* label, const std::string& newTerm, const I18nParams* paramValues = nullptr,
                           bool disableBestFit = false);
};
