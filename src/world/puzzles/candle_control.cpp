/*
 * Lights the candle by use, by the tester's event or from a save. The first two also report to the
 * table; loading restores only the candle's own state and look.
 */
#include "world/puzzles/candle_control.hpp"

#include "tester/cheating_item.hpp"
#include "save/save_record_source.hpp"
#include "world/items/lighter.hpp"

WM_REGISTER_COMPONENT(CandleControl) {
  r.Field("ouijaTable", &CandleControl::ouijaTable).Field("Fire", &CandleControl::Fire).Field("isActive", &CandleControl::isActive);
}

void CandleControl::OnCreated() {
  // The tester's jump lights every candle, and counts an already lit one again.
  m_subs.Add(CheatingItem::OnTurnOnAllCandle, [this] {
    isActive = true;
    LightUp();
    if (OuijaTable* table = ouijaTable.Get()) table->CandelUpdate();
  });
}

wm::GameObject* CandleControl::Use(wm::GameObject* itemCarring, wm::Transform*, wm::Transform*) {
  // Testing isActive keeps repeated use of a lit candle from raising the table's count again.
  if (itemCarring && itemCarring->GetComponent<Lighter>() && !isActive) {
    isActive = true;
    LightUp();
    if (OuijaTable* table = ouijaTable.Get()) table->CandelUpdate();
  }
  return itemCarring;
}

void CandleControl::LightUp() {
  if (wm::GameObject* fire = Fire.Get()) fire->SetActive(true);
  GetGameObject().SetLayer(kLitCandleLayer);
  // Only the first child follows the layer change, so reordering the children in the scene changes
  // which one it is.
  if (wm::GameObject* first = GetGameObject().Child(0)) first->SetLayer(kLitCandleLayer);
}

std::optional<SaveRecord> CandleControl::OnSave() {
  SaveRecord r;
  r.Set("IsActive", isActive);
  return r;
}

void CandleControl::OnLoad() {
  std::optional<SaveRecord> r = ISaveRecordSource::Fetch(GetKey());
  if (!r) return;
  if (auto v = r->GetBool("IsActive")) isActive = *v;
  // CandelUpdate is left out because the table restores numOfCandle from its own record.
  if (isActive) LightUp();
}
