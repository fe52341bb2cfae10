/*
 * Resolves terms against the current world's TermTable, which is looked up anew on each call.
 * GetTextI18n returns finished text once, whereas SetLabelTerm leaves the term on the label and
 * its parameters in a TermParams component on the same object.
 */
#include "ui/i18n_manager.hpp"

#include "platform/core/log.hpp"
#include "platform/services/term_table.hpp"
#include "platform/ui/widgets.hpp"
#include "ui/language_manager.hpp"

WM_REGISTER_COMPONENT(I18nManager) {}

namespace {
wm::TermTable& Table() { return wm::World::Current().GetSystem<wm::TermTable>(); }
}  // namespace

std::string I18nManager::GetCurrentLanguage() { return Table().CurrentLanguage(); }

void I18nManager::ChangeLanguage(const std::string& NewLanguage) {
  if (!Table().SetCurrentLanguage(NewLanguage)) wm::Log::Warn("No term table for the language '{}'", NewLanguage);
}

bool I18nManager::CheckTermExist(const std::string& term) { return Table().HasTerm(term); }

std::string I18nManager::GetTextI18n(const std::string& term, const I18nParams* paramValues) {
  const std::string* text = Table().Find(term);
  if (!text) return term;
  if (!paramValues || paramValues->empty()) return *text;
  return wm::TermTable::ApplyParams(*text, wm::TermParamList(paramValues->begin(), paramValues->end()));
}

void I18nManager::SetLabelTerm(wm::Label* label, const std::string& newTerm, const I18nParams* paramValues,
                               bool disableBestFit) {
  if (!label) return;
  if (newTerm.empty() || !CheckTermExist(newTerm)) {
    if (!newTerm.empty()) wm::Log::Error("Term not Existed : {}", newTerm);
    label->term.clear();
    label->text = newTerm;
    return;
  }
  label->term = newTerm;
  wm::GameObject& object = label->GetGameObject();
  if (paramValues && !paramValues->empty()) {
    // A TermParams component already on the object is reused and not cleared here, so a name
    // absent from paramValues is not reset.
    wm::TermParams* params = object.GetComponent<wm::TermParams>();
    if (!params) params = &object.AddComponent<wm::TermParams>();
    for (const auto& [name, value] : *paramValues) params->Set(name, value);
  }
  // Comes last, when both the term and its parameters are in place for the new text.
  Table().Refresh(*label);
}
