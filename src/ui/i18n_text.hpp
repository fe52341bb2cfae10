#pragma once
// I18nText: binds the label on its object to `key`, with the parameters set in the
// scene, when it starts. A key the table lacks shows as itself and stays so.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "ui/i18n_manager.hpp"
#include "ui/key_value_obj.hpp"

class I18nText : public wm::Component {
  WM_COMPONENT(I18nText, wm::Component)
 public:
  std::string key;
  std::vector<KeyValueObj> i18n_params;

  // Later parameters of the same name replace earlier ones.
  static I18nParams ListToDict(const std::vector<KeyValueObj>& xi18n_params);

 protected:
  void OnFirstFrame() override;
};
