#pragma once
// What a user (the player, or the boss at a door) can use: items, doors, locks, props.
namespace wm {
class GameObject;
class Transform;
}  // namespace wm

class IUse {
 public:
  virtual ~IUse() = default;
  // Returns what the user carries afterwards: an item picked up returns itself, every
  // other target returns `itemCarring` unchanged (or none when it took the item).
  // `holdItemPosition`: the anchor a carried item hangs from, or none (the boss);
  // `charactorPos`: the user's own transform.
  virtual wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                              wm::Transform* charactorPos) = 0;
};
