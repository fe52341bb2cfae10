#pragma once
// OuijaTable: counts the candles lit and the chairs filled around it. Each chair filled
// dims the table's lights with a short flicker; when every candle burns and every chair
// holds its object the table completes once: its cutscene object (which brings the blood
// key) is shown, the lights come back to their default strength and the table and the
// closet table play their reveal ("isShow"), and the QuestObject beside it is complete (the
// hint group of the table is solved with the table, not with its first chair or candle).
// Saved under the object's name.
#include <cstdint>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/light.hpp"
#include "save/saveable.hpp"

class OuijaTable : public wm::Component, public ISaveable {
  WM_COMPONENT(OuijaTable, wm::Component)
 public:
  bool isAllCandleLightUp = false;
  bool isAllTableHadItems = false;
  int32_t requireCandleNumber = 3;
  int32_t numOfCandle = 0;
  int32_t requireItemNumber = 4;
  int32_t numOfItem = 0;
  std::vector<wm::Ref<wm::Light>> lightGroup;
  wm::Ref<wm::Light> lightCandle;  // switched on once every candle burns
  wm::Ref<wm::Animator> ouijaClosetTableAnim, ouijaAnim;
  wm::Ref<wm::GameObject> cutSceneBloodKey;
  float defaultInsensity = 1;
  bool isComplete = false;

  // One more candle lit; one more chair filled.
  void CandelUpdate();
  void UpdateItemOnChair();

  std::string GetKey() const override { return GetGameObject().Name(); }
  std::optional<SaveRecord> OnSave() override;
  void OnLoad() override;

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void CheckComplete();
  void SetLightsOn(bool on);
  // Off, on, off at 0.2 s steps, then every light at `factor` of its intensity, on.
  wm::Routine Flicker(float factor);
};
