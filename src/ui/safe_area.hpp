#pragma once
// SafeArea: keeps a screen rectangle inside the screen's safe area (on the
// desktop: the whole canvas less a margin, a setting of the engine's screen),
// optionally within a band of the screen, refitted every frame.
#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"

class SafeArea : public wm::Component {
  WM_COMPONENT(SafeArea, wm::Component)
 public:
  bool isHorizontal = true;
  wm::Vec2 horizontalDimension{0, 1};
  bool isVertical = true;
  wm::Vec2 verticalDimension{0, 1};
  wm::Ref<wm::RectLayout> cachedRectTransform;
  bool hasSetCachedRectTransform = false;

  bool Horizontal() const { return isHorizontal; }
  void Horizontal(bool v) { isHorizontal = v; }
  wm::Vec2 HorizontalDimension() const { return horizontalDimension; }
  void HorizontalDimension(wm::Vec2 v) { horizontalDimension = v; }
  bool IsVertical() const { return isVertical; }
  void IsVertical(bool v) { isVertical = v; }
  wm::Vec2 VerticalDimension() const { return verticalDimension; }
  void VerticalDimension(wm::Vec2 v) { verticalDimension = v; }

  void UpdateSafeArea();
  void CacheRectTransformComponent();
  void RetrieveCurrentScreenInformation(float& width, float& height, wm::Vec2& min, wm::Vec2& max) const;
  void RestrictHorizontal(wm::Vec2& min, wm::Vec2& max, float width) const;
  void RestrictVertical(wm::Vec2& min, wm::Vec2& max, float height) const;
  void ConformRectTransform(wm::Vec2 min, wm::Vec2 max, float width, float height);

 protected:
  void OnFrame() override { UpdateSafeArea(); }
};
