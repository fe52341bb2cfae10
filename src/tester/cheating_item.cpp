/*
 * Turns a click on a tester row into a raised signal. InitData gives the row either a stored
 * position or a process number. The click then goes through MissionStart, which raises the
 * teleport itself or hands the number to StartProcess, where each known number maps to its own
 * signals.
 */
#include "tester/cheating_item.hpp"

#include <string>

#include "tester/tester_mark.hpp"
#include "platform/app/input_journal.hpp"
#include "tester/cheating_manager.hpp"
#include "tester/process_cheating.hpp"

WM_REGISTER_COMPONENT(CheatingItem) {
  r.Field("txtStt", &CheatingItem::txtStt).Field("txtName", &CheatingItem::txtName);
  r.Field("button", &CheatingItem::button);
}

void CheatingItem::OnCreated() {
  if (wm::Button* b = button.Get()) m_subs.Add(b->onClick, [this] { MissionStart(); });
}

void CheatingItem::InitData(int stt, wm::GameObject& pointToTele) {
  if (wm::Label* l = txtStt.Get()) l->text = std::to_string(stt);
  position = pointToTele.GetTransform().Position();
  if (wm::Label* l = txtName.Get()) l->text = pointToTele.Name();
}

void CheatingItem::InitData(int stt, const ProcessCheatingItem& process) {
  if (wm::Label* l = txtStt.Get()) l->text = std::to_string(stt);
  if (wm::Label* l = txtName.Get()) l->text = process.ProcessName;
  // The number shown is also the process started, so the order of the config list picks the jump,
  // not the entry's name.
  IdProcess = stt;
}

namespace {

// A tester's jump makes the run a tester's: it posts no score and its recording says so.
void MarkTesterRun() {
  if (wm::World::HasCurrent()) wm::World::Current().GetSystem<wm::InputJournal>().Mark(kTesterMark);
}

}  // namespace

// The kind of jump comes from the panel's shared cheatingType at the moment of the click, not from
// the row.
void CheatingItem::MissionStart() {
  if (CheatingManager::cheatingType == CheatingTypeEnum::TelePort) {
    MarkTesterRun();
    wm::Log::Info("Tester: teleport to ({:.2f}, {:.2f}, {:.2f})", position.x, position.y, position.z);
    OnTelePort.Raise(position);
    return;
  }
  StartProcess(IdProcess);
}

void CheatingItem::StartProcess(int id) {
  wm::Log::Info("Tester: process {}", id);
  // Marked before the switch, so an id that matches no case marks the run too.
  MarkTesterRun();
  switch (id) {
    case 1: OnTelePort.Raise(kMeetMomPosition); break;
    case 2:
      OnTelePort.Raise(kStoneDoorPosition);
      OnOpenStoneDoorCheating.Raise();
      break;
    case 3: OnTurnOnAllCandle.Raise(); break;
    case 4: OnActiveAllOutjaDesk.Raise(); break;
    case 5: OnPlayCutSceneGameOver.Raise(); break;
    case 6: OnPlayCutSceneEndingBeta.Raise(); break;
    default: break;
  }
}
