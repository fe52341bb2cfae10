/*
 * Gives each behaviour a fixed name for log and error texts; a value outside the enum falls past
 * the switch and yields "Unknown".
 */
#include "enemy/type_behavior.hpp"

const char* ToString(TypeBehavior type) {
  switch (type) {
    case TypeBehavior::Attack: return "Attack";
    case TypeBehavior::Pantrol: return "Pantrol";
    case TypeBehavior::Idle: return "Idle";
    case TypeBehavior::ChasePlayer: return "ChasePlayer";
    case TypeBehavior::ChaseSound: return "ChaseSound";
    case TypeBehavior::Howl: return "Howl";
    case TypeBehavior::LookAround: return "LookAround";
  }
  return "Unknown";
}
