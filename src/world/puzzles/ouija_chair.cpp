/*
 * Fills a chair by use, by the tester's event or from a save. Use and the event both go through
 * ShowItem and raise the table's count, while loading leaves the count to the table's own record.
 * isActive marks the chair as filled and is the value saved.
 */
#include "world/puzzles/ouija_chair.hpp"

#include "core/game_hooks.hpp"
#include "core/game_manager.hpp"
#include "tester/cheating_item.hpp"
#include "save/save_record_source.hpp"
#include "world/items/i_drop.hpp"
#include "services/analytics_tracking.hpp"

WM_REGISTER_COMPONENT(OuijaChair) {
  r.Field("itemDisplay", &OuijaChair::itemDisplay)
      .Field("requireItemName", &OuijaChair::requireItemName)
      .Field("boxCollider", &OuijaChair::boxCollider)
      .Field("ouijaTable", &OuijaChair::ouijaTable)
      .Field("helpText", &OuijaChair::helpText)
      .Field("isActive", &OuijaChair::isActive);
}

namespace {
constexpr float kHelpTextSeconds = 10;
}

void OuijaChair::OnCreated() {
  if (wm::BoxCollider* box = boxCollider.Get()) box->SetEnabled(itemDisplay.Get() != nullptr);
  m_subs.Add(CheatingItem::OnActiveAllOutjaDesk, [this] { OnActiveAllOutjaDeskProcess(); });
}

wm::GameObject* OuijaChair::Use(wm::GameObject* itemCarring, wm::Transform*, wm::Transform*) {
  if (itemCarring && !isActive && itemCarring->Name() == requireItemName) {
    AnalyticsTracking::TrackEvent(requireItemName);
    isActive = true;
    // If this was the last thing the table waited for, the whole puzzle completes inside this
    // call, with isActive already set.
    if (OuijaTable* table = ouijaTable.Get()) table->UpdateItemOnChair();
    // The drop comes before the destroy, while the item still exists to run its own drop handling
    // at the chair's transform.
    if (IDrop* drop = itemCarring->GetComponent<IDrop>()) drop->Drop(&GetTransform());
    wm::Destroy(itemCarring);
    ShowItem();
    return itemCarring;
  }
  // Reached with empty hands, with an object of another name, or when the chair is already filled.
  if (GameManager* gm = GameManager::_instance.Get()) gm->ShowHelpTextProcess(helpText, kHelpTextSeconds);
  return itemCarring;
}

void OuijaChair::ShowItem() {
  if (wm::GameObject* display = itemDisplay.Get()) display->SetActive(true);
  if (wm::BoxCollider* box = boxCollider.Get()) box->SetEnabled(false);
}

void OuijaChair::OnActiveAllOutjaDeskProcess() {
  // A chair without a display is skipped entirely, so it adds nothing to the table's count.
  if (!itemDisplay.Get()) return;
  ShowItem();
  if (OuijaTable* table = ouijaTable.Get()) table->UpdateItemOnChair();
  isActive = true;
}

std::optional<SaveRecord> OuijaChair::OnSave() {
  SaveRecord r;
  r.Set("IsActive", isActive);
  return r;
}

void OuijaChair::OnLoad() {
  std::optional<SaveRecord> r = ISaveRecordSource::Fetch(GetKey());
  // With no record, isActive keeps the value set in the scene.
  if (!r) return;
  if (auto v = r->GetBool("IsActive")) isActive = *v;
  if (isActive)
    if (wm::GameObject* display = itemDisplay.Get()) display->SetActive(true);
}
