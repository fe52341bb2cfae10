#include "qa/auto_play_decision.hpp"

namespace autoplay {

Action Decide(const Senses& sensed) {
  Senses s = sensed;
  s.hunted = s.hunted || (s.bossSeen && s.bossDistance < kWary);
  if (s.dead) return s.lifeOffered ? Action::Revive : Action::GiveUp;
  if (s.hidden) return s.hunted || s.calmSeconds < kCalmToLeave ? Action::StayHidden : Action::LeaveBed;
  if (s.hunted && (s.hideOffered || s.bedFirst)) return Action::Hide;
  if ((s.hunted || s.calmSeconds < kHuntMemory) && s.bossDistance < kFleeFrom) return Action::Flee;
  return Action::Play;
}

const char* ActionName(Action a) {
  switch (a) {
    case Action::Revive: return "revive";
    case Action::GiveUp: return "give up";
    case Action::StayHidden: return "stay hidden";
    case Action::LeaveBed: return "leave the bed";
    case Action::Hide: return "hide";
    case Action::Flee: return "flee";
    case Action::Play: return "play";
  }
  return "?";
}

}  // namespace autoplay
