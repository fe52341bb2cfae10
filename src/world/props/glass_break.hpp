#pragma once
// GlassBreak: a pane or mirror that the hammer shatters. Used by a player carrying the hammer
// (which stays in hand) it breaks: `ObjectSpawn` behind it shows, its collider goes, every
// rigid body below it falls and is removed after 2 seconds, "BrokenMirror" sounds, and its
// QuestObject is complete unless `completesQuest` is off (a glass that only hides a part of a
// larger puzzle: the puzzle completes the quest). Saved under its object's name ("isBreaked"); a continued game with
// no record shows it broken (its object went with its shards).
#include <optional>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/physics/components/collider.hpp"
#include "save/saveable.hpp"
#include "world/items/i_use.hpp"

class GlassBreak : public wm::Component, public IUse, public ISaveable {
  WM_COMPONENT(GlassBreak, wm::Component)
 public:
  static constexpr float kShardLifetime = 2;  // seconds

  wm::Ref<wm::GameObject> ObjectSpawn;
  wm::Ref<wm::Collider> myCollider;
  bool isBreaked = false;
  bool completesQuest = true;

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
  void Break();

  std::string GetKey() const override { return GetGameObject().Name(); }
  std::optional<SaveRecord> OnSave() override;
  void OnLoad() override;

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
};
