#pragma once
#include <cstdint>

// The player's posture. Nothing sets Prone.
enum class CharacterState : int32_t { Stand = 0, Crouch = 1, Prone = 2 };

// How the player moves; only Normal is used.
enum class MovementState : int32_t { Normal = 0, Ladder = 1 };
