/*
 * Resolves the key through the language manager on each call, caching nothing here.
 */
#include "player/item_name.hpp"

#include "ui/language_manager.hpp"

WM_REGISTER_COMPONENT(ItemName) { r.Field("itemNameKey", &ItemName::itemNameKey); }

std::string ItemName::LocalisedName() const { return LanguageManager::Instance().GetResourceByKey(itemNameKey); }
