/*
 * Draws a random slot for a new game, but leaves the object alone when the preferences mark the
 * game as continued.
 */
#include "core/item_load.hpp"

#include "core/game_manager.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"

WM_REGISTER_COMPONENT(ItemLoad) { r.Field("modeLoadLevel", &ItemLoad::modeLoadLevel); }

void ItemLoad::OnFirstFrame() {
  if (!Prefs::IntToBool(Prefs::GetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame, 0))) LoadMode();
}

void ItemLoad::LoadMode() {
  auto* gm = GameManager::_instance.Get();
  if (!gm) return;
  // Only the position is taken; rotation and scale stay as placed.
  if (wm::GameObject* slot = gm->GetSlotItemRamdom(modeLoadLevel))
    GetTransform().SetPosition(slot->GetTransform().Position());
}
