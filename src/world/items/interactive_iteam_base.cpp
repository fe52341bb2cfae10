/*
 * Registers the numbered, named base component with its two configurable fields.
 */
#include "world/items/interactive_iteam_base.hpp"

WM_REGISTER_COMPONENT(InteractiveIteamBase) {
  r.Field("IdItem", &InteractiveIteamBase::IdItem).Field("Name", &InteractiveIteamBase::Name);
}
