/*
 * Judges the boss's threat from plain values, keeping nothing between calls, so the caller
 * supplies timers and history. Decide picks an action from Senses, while Foresee steps through a
 * chase to its ending, which Better and Surer rank. StoodStillByCover looks back over recorded
 * moments.
 */
#include "qa/auto_play_decision.hpp"

#include <cmath>

namespace autoplay {

bool Threatened(const Senses& s) {
  return s.hunted || s.exposed || s.wayPassesBoss || s.bossWay < s.dangerRadius;
}

bool StoodStillByCover(std::span<const Moment> moments, double caught) {
  // The window's start: the last moment at least kStillWindow before the catch.
  size_t first = moments.size();
  for (size_t i = 0; i < moments.size(); ++i)
    if (moments[i].time <= caught - kStillWindow) first = i;
  if (first == moments.size() || !moments[first].coverInReach) return false;
  // Distance is taken from the window's first position, not summed: 0.3 m out and back still
  // counts as standing.
  for (size_t i = first + 1; i < moments.size() && moments[i].time <= caught; ++i)
    if (std::hypot(moments[i].x - moments[first].x, moments[i].z - moments[first].z) >= kStill) return false;
  return true;
}

Flight Foresee(std::span<const Instant> instants, float reach, float senses, float hold) {
  float lost = -1;  // since when its sight has been lost
  for (const Instant& i : instants) {
    // Tested before the gap, so lying hidden wins over a boss in reach at the same instant.
    if (i.hidden) return {Flight::End::Breaks, lost >= 0 ? lost : i.time};
    if (i.gap < reach) return {Flight::End::Caught, i.time};
    if (i.seen || i.apart <= senses) lost = -1;
    else if (lost < 0) lost = i.time;
    // With hold 1 and sight lost from 2.0 on, this returns at 3.0 but reports 2.0; a glimpse at
    // 2.75 restarts the count.
    if (lost >= 0 && i.time - lost >= hold) return {Flight::End::Breaks, lost};
  }
  return {Flight::End::Open, instants.empty() ? 0 : instants.back().time};
}

namespace {
int Rank(Flight::End e) { return e == Flight::End::Breaks ? 0 : e == Flight::End::Open ? 1 : 2; }
}  // namespace

bool Surer(const Flight& a, const Flight& b) { return Rank(a.end) < Rank(b.end); }

bool Better(const Flight& a, const Flight& b) {
  if (Rank(a.end) != Rank(b.end)) return Rank(a.end) < Rank(b.end);
  // An escape is better the sooner it comes; an open or caught flight, the later it ends.
  return a.end == Flight::End::Breaks ? a.time < b.time : a.time > b.time;
}

Action Decide(const Senses& s) {
  if (s.dead) return s.lifeOffered ? Action::Revive : Action::GiveUp;
  if (s.hidden) return s.hunted || s.calmSeconds < kCalmToLeave ? Action::StayHidden : Action::LeaveBed;
  if (s.hunted) return s.hideOffered ? Action::Hide : s.bedFirst ? Action::RunToBed : Action::Flee;
  // A hunted player has returned above, so only the other three threats count here.
  if (Threatened(s) && s.bedFirst) return Action::RunToBed;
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
