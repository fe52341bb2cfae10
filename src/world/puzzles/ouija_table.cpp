/*
 * Turns separate reports from candles and chairs into a single completion. Each report raises a
 * counter, a counter that reaches its requirement sets a flag, and CheckComplete acts once both
 * flags are set. isComplete then blocks a second run. Loading restores the counters, derives the
 * flags from them again and ends in the same check.
 */
#include "world/puzzles/ouija_table.hpp"
#include "ui/comfort_settings.hpp"
#include "ui/control_prefs.hpp"

#include "quests/quest_object.hpp"
#include "save/save_record_source.hpp"

WM_REGISTER_COMPONENT(OuijaTable) {
  r.Field("requireCandleNumber", &OuijaTable::requireCandleNumber)
      .Field("numOfCandle", &OuijaTable::numOfCandle)
      .Field("requireItemNumber", &OuijaTable::requireItemNumber)
      .Field("numOfItem", &OuijaTable::numOfItem)
      .Field("lightGroup", &OuijaTable::lightGroup)
      .Field("lightCandle", &OuijaTable::lightCandle)
      .Field("ouijaClosetTableAnim", &OuijaTable::ouijaClosetTableAnim)
      .Field("ouijaAnim", &OuijaTable::ouijaAnim)
      .Field("cutSceneBloodKey", &OuijaTable::cutSceneBloodKey)
      .Field("defaultInsensity", &OuijaTable::defaultInsensity)
      .Field("isComplete", &OuijaTable::isComplete);
}

namespace {
constexpr float kFlickerStep = 0.2f;  // seconds between the flicker's switches

// The lights' dimming by the number of chairs filled; 0: no change.
float DimFactor(int32_t chairs) {
  // Counts above 4, which the tester's event can cause by counting a filled chair again, fall to
  // the default and start no flicker.
  switch (chairs) {
    case 1: return 0.8f;
    case 2: return 0.6f;
    case 3: return 0.5f;
    case 4: return 0.4f;
    default: return 0;
  }
}
}  // namespace

void OuijaTable::OnCreated() {
  // Neither flag is saved. OnLoad derives them from the counters, so this reset has to come before
  // it.
  isAllCandleLightUp = false;
  isAllTableHadItems = false;
}

void OuijaTable::OnFirstFrame() {
  for (auto& l : lightGroup)
    if (wm::Light* light = l.Get()) light->intensity = defaultInsensity;
}

void OuijaTable::CandelUpdate() {
  ++numOfCandle;
  // The comparison is >= because the tester's event can count a lit candle twice: with 3 required,
  // the count may reach 4 and must still pass.
  if (numOfCandle >= requireCandleNumber) {
    isAllCandleLightUp = true;
    if (wm::Light* l = lightCandle.Get()) l->SetEnabled(true);
  }
  CheckComplete();
}

void OuijaTable::UpdateItemOnChair() {
  ++numOfItem;
  if (numOfItem >= requireItemNumber) isAllTableHadItems = true;
  if (float f = DimFactor(numOfItem); f > 0) StartRoutine(Flicker(f));
  CheckComplete();
  if (isAllTableHadItems) SetLightsOn(false);
}

void OuijaTable::CheckComplete() {
  // Candles and chairs can finish in either order, so both paths call this and the later one gets
  // through. The isComplete test keeps further counts, or a loaded finished table, from showing
  // the cutscene again.
  if (!isAllCandleLightUp || !isAllTableHadItems || isComplete) return;
  if (wm::GameObject* cut = cutSceneBloodKey.Get()) cut->SetActive(true);
  for (auto& l : lightGroup)
    if (wm::Light* light = l.Get()) light->intensity = defaultInsensity;
  if (wm::Animator* a = ouijaClosetTableAnim.Get()) a->SetBool("isShow", true);
  if (wm::Animator* a = ouijaAnim.Get()) a->SetBool("isShow", true);
  isComplete = true;
  if (auto* quest = GetGameObject().GetComponent<QuestObject>()) quest->isCompleteQuest = true;
  wm::Log::Info("Ouija table: complete, the blood key is revealed");
}

void OuijaTable::SetLightsOn(bool on) {
  for (auto& l : lightGroup)
    if (wm::Light* light = l.Get()) light->SetEnabled(on);
}

wm::Routine OuijaTable::Flicker(float factor) {
  SetLightsOn(false);
  co_await wm::Seconds{kFlickerStep};
  // With reduced flashing the lights stay out instead of blinking back on (same timing).
  if (!ComfortSettings::Flag(ControlPrefs::ReducedFlashing, false)) SetLightsOn(true);
  co_await wm::Seconds{kFlickerStep};
  SetLightsOn(false);
  co_await wm::Seconds{kFlickerStep};
  for (auto& l : lightGroup)
    if (wm::Light* light = l.Get()) {
      // The factor applies to the current intensity, so the steps compound. Starting from 1, the
      // first three chairs, filled one after another, give 0.8, then 0.48, then 0.24. The change
      // is made while the light is off, so it is first seen when the light comes back on.
      light->intensity *= factor;
      light->SetEnabled(true);
    }
}

std::optional<SaveRecord> OuijaTable::OnSave() {
  SaveRecord r;
  // The counters are stored instead of the two flags, so a load compares them with the
  // requirements set in the scene.
  r.Set("numOfItem", numOfItem).Set("numOfCandle", numOfCandle).Set("isComplete", isComplete);
  return r;
}

void OuijaTable::OnLoad() {
  std::optional<SaveRecord> r = ISaveRecordSource::Fetch(GetKey());
  if (!r) return;
  if (auto v = r->GetInt("numOfItem")) numOfItem = *v;
  if (numOfItem >= requireItemNumber) isAllTableHadItems = true;
  if (auto v = r->GetInt("numOfCandle")) numOfCandle = *v;
  if (numOfCandle >= requireCandleNumber) {
    isAllCandleLightUp = true;
    if (wm::Light* l = lightCandle.Get()) l->SetEnabled(true);
  }
  // Must be restored before CheckComplete, or a finished table whose counts are full would run its
  // reveal again.
  if (auto v = r->GetBool("isComplete")) isComplete = *v;
  CheckComplete();
}
