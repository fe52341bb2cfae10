/*
 * Turns one snapshot of senses into one action through ordered early returns, keeping no state
 * between calls.
 */
#include "qa/auto_play_decision.hpp"

namespace autoplay {

bool Threatened(const Senses& s) {
  return s.hunted || s.exposed || s.wayPassesBoss || s.bossWay < s.dangerRadius;
}

Action Decide(const Senses& s) {
  if (s.dead) return s.lifeOffered ? Action::Revive : Action::GiveUp;
  if (s.hidden) return s.hunted || s.calmSeconds < kCalmToLeave ? Action::StayHidden : Action::LeaveBed;
  if (s.hunted) return s.hideOffered ? Action::Hide : s.bedFirst ? Action::RunToBed : Action::Flee;
  // Hunted cases have already returned, so the threat here is exposure, the route or distance:
  // bossWay 8 against radius 9 runs to a bed if bedFirst holds.
  if (Threatened(s) && s.bedFirst) return Action::RunToBed;
  // With no threat left but calmSeconds at 1, this still evades, as 1 is below 1.5.
  if (Threatened(s) || s.calmSeconds < kSettle) return Action::Evade;
  return Action::Play;
}

const char* ActionName(Action a) {
  switch (a) {
    case Action::Revive: return "revive";
    case Action::GiveUp: return "give up";
    case Action::StayHidden: return "stay hidden";
    case Action::LeaveBed: return "leave the bed";
    case Action::Hide: return "hide";
    case Action::RunToBed: return "run for a bed";
    case Action::Flee: return "flee";
    case Action::Evade: return "keep away";
    case Action::Play: return "play";
  }
  return "?";
}

}  // namespace autoplay
