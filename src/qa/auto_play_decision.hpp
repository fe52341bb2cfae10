#pragma once
// What the automatic player does about the boss and its own death, from what a player can
// tell: the first rule that holds names the action.
//   1 dead, a life point offered → Revive    5 hunted, a bed shown or nearer than the boss → Hide
//   2 dead, nothing offered      → GiveUp    6 hunted (or within kHuntMemory of it),
//                                              the boss within kFleeFrom → Flee
//   3 in a bed, hunted or not yet calm → StayHidden    7 otherwise → Play
//   4 in a bed, calm long enough → LeaveBed
// A boss seen within kWary counts as hunting: a player does not wait to be chased.
namespace autoplay {

enum class Action { Revive, GiveUp, StayHidden, LeaveBed, Hide, Flee, Play };

struct Senses {
  bool dead = false;
  bool lifeOffered = false;  // the death screen shows a life point or a grant to take
  bool hidden = false;       // in a bed
  bool hunted = false;       // the boss chases the player (its music plays)
  bool bossSeen = false;     // the boss is in the player's line of sight
  float bossDistance = 1e9f;  // to the nearest boss in the house
  bool hideOffered = false;  // the hide button is shown (a bed is aimed at)
  bool bedFirst = false;     // a bed the player reaches before the boss does
  float calmSeconds = 0;     // since the boss last hunted
};

inline constexpr float kFleeFrom = 12;    // metres
inline constexpr float kWary = 10;        // metres
inline constexpr float kBedWithin = 15;   // metres of path to a bed worth running for
inline constexpr float kCalmToLeave = 6;  // seconds in a bed after the hunt ends
inline constexpr float kHuntMemory = 3;   // seconds a hunt is still fled from after it seems over

Action Decide(const Senses& s);
const char* ActionName(Action a);

}  // namespace autoplay
