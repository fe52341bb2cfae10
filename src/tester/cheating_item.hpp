#pragma once
// CheatingItem: one row of the tester's panel (a place to teleport to, or a process that
// puts the world into a later story state), and the owner of the signals through which a
// jump reaches the player and the props:
//   OnTelePort(position)      → PlayerController moves there; CheatingManager hides itself
//   OnOpenStoneDoorCheating   → StoneDoor unlocks and opens as if used
//   OnTurnOnAllCandle         → every CandleControl lights
//   OnActiveAllOutjaDesk      → every OuijaChair with an item display shows its item
//   OnPlayCutSceneGameOver    → GameManager shows the game-over cutscene
//   OnPlayCutSceneEndingBeta  → LockControl switches on its ending cutscene
// A signal nobody listens to does nothing.
#include <cstdint>

#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"

struct ProcessCheatingItem;

class CheatingItem : public wm::Component {
  WM_COMPONENT(CheatingItem, wm::Component)
 public:
  // The two fixed places of the story jumps (player body centres).
  static constexpr wm::Vec3 kMeetMomPosition{-9.9f, 1.54f, 1.08f};
  static constexpr wm::Vec3 kStoneDoorPosition{5.55f, 2.06f, 9.95f};

  static inline wm::Signal<wm::Vec3> OnTelePort;
  static inline wm::Signal<> OnOpenStoneDoorCheating;
  static inline wm::Signal<> OnTurnOnAllCandle;
  static inline wm::Signal<> OnActiveAllOutjaDesk;
  static inline wm::Signal<> OnPlayCutSceneGameOver;
  static inline wm::Signal<> OnPlayCutSceneEndingBeta;

  wm::Ref<wm::Label> txtStt;   // the row number
  wm::Ref<wm::Label> txtName;  // the place's or the process's name
  wm::Ref<wm::Button> button;  // starts the jump
  wm::Vec3 position;           // the teleport target
  int32_t IdProcess = 0;

  // A teleport row: number `stt`, the place's name and world position.
  void InitData(int stt, wm::GameObject& pointToTele);
  // A process row: number `stt` (also the process it starts), the entry's name.
  void InitData(int stt, const ProcessCheatingItem& process);
  // Starts the jump of this row for the list the panel shows.
  void MissionStart();
  // The jump of process `id` (1..6); any other number does nothing.
  static void StartProcess(int id);

 protected:
  void OnCreated() override;
  // The buttons and toggles may go in the same sweep: let go of them first.
  void OnDestroyed() override { m_subs.Reset(); }

 private:
  wm::Subscriptions m_subs;
};
