#include "player/item_name.hpp"

#include "core/terms.hpp"

WM_REGISTER_COMPONENT(ItemName) { r.Field("itemNameKey", &ItemName::itemNameKey); }

std::string ItemName::LocalisedName() const { return Terms::Get(itemNameKey); }
