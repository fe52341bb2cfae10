#pragma once
#include <span>

// What the automatic player does about the boss and its own death, from what a player can
// tell: the first rule that holds names the action.
//   1 dead, a life point offered → Revive
//   2 dead, nothing offered      → GiveUp
//   3 in a bed, while the boss hunts or it has not been calm for kCalmToLeave → StayHidden
//     (in a bed, calm means no hunt and the boss not at the bedside)
//   4 in a bed otherwise         → LeaveBed
//   5 hunted, the hide button shown → Hide;  6 hunted, a bed reached before the boss → RunToBed
//   7 hunted otherwise           → Flee (out of its sight)
//   8 threatened, a bed reached before the boss → RunToBed (a bed is the one sure place)
//   9 threatened, or not calm for kSettle → Evade (keep away, out of its sight)
//  10 otherwise                  → Play
// Threatened: the boss hunts, would see the player (near, before it, nothing between), the
// way ahead passes where it sees, or its own way to the player is shorter
// than the danger radius (how far it sees in this mode, at most kMaxDanger).
namespace autoplay {

enum class Action { Revive, GiveUp, StayHidden, LeaveBed, Hide, RunToBed, Flee, Evade, Play };

struct Senses {
  bool dead = false;
  bool lifeOffered = false;   // the death screen shows a life point or a grant to take
  bool hidden = false;        // in a bed
  bool hunted = false;        // the boss chases the player (its music plays)
  bool exposed = false;       // the boss would see the player (near, before it, nothing between)
  bool wayPassesBoss = false;  // the route ahead runs past the boss in the open
  bool hideOffered = false;   // the hide button is shown (a bed is aimed at)
  bool bedFirst = false;      // a bed the player reaches before the boss does (and may run for)
  float bossWay = 1e9f;       // metres the boss would walk to the player
  float dangerRadius = 9;
  float calmSeconds = 1e9f;   // since the player was last threatened
};

inline constexpr float kCalmToLeave = 6;  // seconds in a bed after the last threat
inline constexpr float kSettle = 1.5f;    // seconds a threat is still kept away from after it ends
inline constexpr float kBedWithin = 15;   // metres of path to a bed worth running for
inline constexpr float kMaxDanger = 12;   // the danger radius never exceeds this (the house is small)

// A moment of the run as the automatic player saw it, kept to judge a catch by.
struct Moment {
  double time = 0;
  float x = 0, z = 0;         // where it stood
  bool coverInReach = false;  // a place out of the boss's sight it would reach before the boss
};

inline constexpr double kStillWindow = 1;  // seconds before a catch that count
inline constexpr float kStill = 0.5f;      // metres: moving less than this over them is standing

// Whether a catch at `caught` (seconds) came while the player stood still with cover out of
// the boss's sight in reach: over the kStillWindow before it (moments in time order, some at
// least that old), it moved less than kStill, and cover lay in reach at the window's start.
bool StoodStillByCover(std::span<const Moment> moments, double caught);

// A flight from a chasing boss, foreseen an instant at a time: how much of its way the boss
// still has to the player, how far apart they stand, and whether it would see the player.
struct Instant {
  float time = 0;
  float gap = 0;       // metres of the boss's way to the player
  float apart = 0;     // metres between them
  bool seen = false;   // its sight reaches the player
  bool hidden = false; // the player lies in a bed by now
};

// How a foreseen flight ends: the chase breaks (its sight is lost beyond the distance at which
// it senses the player anyway, or the player lies hidden), it catches the player (its way
// shorter than its reach), or neither before the instants run out.
struct Flight {
  enum class End { Breaks, Caught, Open } end = End::Open;
  float time = 0;  // when it ends (Open: the last instant)
};

// A break counts once its sight stays lost for `hold` seconds (a glimpse lost at a corner of
// its way is no escape); it is dated from its start.
Flight Foresee(std::span<const Instant> instants, float reach, float senses, float hold);

// Better flights first: a chase that breaks, the soonest; then one still open; then the
// catch that comes last.
bool Better(const Flight& a, const Flight& b);
// Whether `a` ends better in kind than `b` (breaks, then open, then caught), whenever it ends.
bool Surer(const Flight& a, const Flight& b);

bool Threatened(const Senses& s);
Action Decide(const Senses& s);
const char* ActionName(Action a);

}  // namespace autoplay
