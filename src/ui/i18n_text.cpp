/*
 * On the first frame, turns the scene's parameter list into a map and passes it with the key to
 * I18nManager::SetLabelTerm, which does nothing if the object has no label; the parameters' type
 * plays no part.
 */
#include "ui/i18n_text.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/widgets.hpp"

WM_REGISTER_RECORD(KeyValueObj) {
  r.Field("key", &KeyValueObj::key).Field("value", &KeyValueObj::value).Field("type", &KeyValueObj::type);
}

WM_REGISTER_COMPONENT(I18nText) { r.Field("key", &I18nText::key).Field("i18n_params", &I18nText::i18n_params); }

I18nParams I18nText::ListToDict(const std::vector<KeyValueObj>& xi18n_params) {
  I18nParams dict;
  for (const KeyValueObj& p : xi18n_params) dict[p.key] = p.value;
  return dict;
}

void I18nText::OnFirstFrame() {
  I18nParams params = ListToDict(i18n_params);
  I18nManager::SetLabelTerm(GetGameObject().GetComponent<wm::Label>(), key, &params, false);
}
