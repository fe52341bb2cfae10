#pragma once
// Parameters of the boss's animation controller (Animation/BossController).
namespace boss_animation {
inline constexpr const char* kIsWalking = "isWalking";  // bool
inline constexpr const char* kAttack = "Attack";        // trigger
inline constexpr const char* kLookAround = "LookAround";  // trigger
inline constexpr const char* kHowl = "Howl";            // trigger
}  // namespace boss_animation
