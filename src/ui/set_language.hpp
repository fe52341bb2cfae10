#pragma once
// SetLanguage: one language choice of the language popup. ApplyLanguage(id) makes
// `_Language` current (every bound label rewritten at once), stores it and tells
// the screens that write their own texts; "IDLanguage" takes `id` in every case.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/signal.hpp"

class SetLanguage : public wm::Component {
  WM_COMPONENT(SetLanguage, wm::Component)
 public:
  std::string _Language;  // the language's name in the term table, e.g. "ENGLISH"

  static inline wm::Signal<> OnSetCurrentLanguage;

  // Bound by the scene with the choice's id (the toggle's index in the popup).
  void ApplyLanguage(int id);
};
