#pragma once
// Where an item let go by the player comes to lie. The drop point stands 0.6 m ahead of the
// body's centre, further than the body's reach to a wall plus the wall's thickness: pressed
// against a thin wall, an item dropped there would land in the next room (perhaps a locked
// one, with the run's only way on). So the way from the body to the place, and the item's
// room around it, must be clear of everything but the body and the item.
#include "platform/core/engine.hpp"

// `wanted` if it is clear from `from` (a point inside the body, at the drop height); else the
// first clear place at the same reach round the body, turning from `wanted` both ways in
// eighths of a turn; else `from` itself, which is on the body's side of every wall.
// `room`: the item's half size.
wm::Vec3 DropPlace(const wm::GameObject& body, const wm::GameObject& item, wm::Vec3 from, wm::Vec3 wanted, float room);

// Half the largest side of the item's colliders (as it lies in the world), within bounds.
float DropRoom(const wm::GameObject& item);
