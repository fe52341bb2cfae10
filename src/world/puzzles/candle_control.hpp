#pragma once
// CandleControl: a candle of the Ouija table, lit with the carried lighter. A lit candle
// shows its flame (`Fire`) and sits on the lit-candle layer. Saved under the object's name.
// The candle object also carries a QuestObject: using it opens the table's hint group, which
// the table completes when the whole puzzle is done.
#include "platform/core/engine.hpp"
#include "save/saveable.hpp"
#include "world/items/i_use.hpp"
#include "world/puzzles/ouija_table.hpp"

class CandleControl : public wm::Component, public IUse, public ISaveable {
  WM_COMPONENT(CandleControl, wm::Component)
 public:
  static constexpr int kLitCandleLayer = 14;

  wm::Ref<OuijaTable> ouijaTable;  // may be empty
  wm::Ref<wm::GameObject> Fire;    // hidden while unlit
  bool isActive = false;

  // Lights the candle when the user carries a lighter; returns `itemCarring`.
  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;

  std::string GetKey() const override { return GetGameObject().Name(); }
  std::optional<SaveRecord> OnSave() override;
  void OnLoad() override;

 protected:
  void OnCreated() override;

 private:
  void LightUp();
  wm::Subscriptions m_subs;
};
