#pragma once
// PictureControl: the picture on the wall, held by a screw. Used with the screwdriver the
// screw falls at once and the picture half a second later, uncovering what hung behind it
// (`itemSpawn`). Saved under the object's name. The picture also carries its QuestObject.
#include "platform/core/engine.hpp"
#include "platform/physics/components/rigidbody.hpp"
#include "save/saveable.hpp"
#include "world/items/i_use.hpp"

class PictureControl : public wm::Component, public IUse, public ISaveable {
  WM_COMPONENT(PictureControl, wm::Component)
 public:
  static constexpr float kDropDelay = 0.5f;

  wm::Ref<wm::Rigidbody> screwRigid, pictureRigid;
  bool isDropped = false;
  wm::Ref<wm::GameObject> itemSpawn;  // may be empty

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
  // The picture falls and uncovers `itemSpawn`.
  void DropPicture();

  std::string GetKey() const override { return GetGameObject().Name(); }
  std::optional<SaveRecord> OnSave() override;
  void OnLoad() override;

 protected:
  void OnFirstFrame() override;
};
