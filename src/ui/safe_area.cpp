/*
 * Fits the object's rectangle to the screen's safe area by turning screen edges into anchor
 * fractions. UpdateSafeArea reads the screen afresh, limits each axis and then sets the anchors,
 * so a changed screen takes effect at the next call.
 */
#include "ui/safe_area.hpp"

#include <algorithm>

#include "platform/ui/screen.hpp"

WM_REGISTER_COMPONENT(SafeArea) {
  r.Field("isHorizontal", &SafeArea::isHorizontal).Field("horizontalDimension", &SafeArea::horizontalDimension);
  r.Field("isVertical", &SafeArea::isVertical).Field("verticalDimension", &SafeArea::verticalDimension);
}

void SafeArea::UpdateSafeArea() {
  if (!hasSetCachedRectTransform) CacheRectTransformComponent();
  float w, h;
  wm::Vec2 min, max;
  RetrieveCurrentScreenInformation(w, h, min, max);
  // Keeps the divisions in ConformRectTransform away from a zero size.
  if (w <= 0 || h <= 0) return;
  RestrictHorizontal(min, max, w);
  RestrictVertical(min, max, h);
  ConformRectTransform(min, max, w, h);
}

void SafeArea::CacheRectTransformComponent() {
  cachedRectTransform = GetGameObject().GetComponent<wm::RectLayout>();
  // Set even when no RectLayout was found, so the lookup is not repeated; ConformRectTransform
  // then returns early.
  hasSetCachedRectTransform = true;
}

void SafeArea::RetrieveCurrentScreenInformation(float& width, float& height, wm::Vec2& min, wm::Vec2& max) const {
  wm::ScreenInfo s = wm::Screen::Current();
  width = s.width;
  height = s.height;
  min = s.safeMin;
  max = s.safeMax;
}

void SafeArea::RestrictHorizontal(wm::Vec2& min, wm::Vec2& max, float width) const {
  if (isHorizontal) {
    // The tighter limit wins. With width 2000, safe edges 80 and 1960 and horizontalDimension
    // (0.05, 0.95), the result is 100 to 1900, which gives anchors 0.05 and 0.95.
    min.x = std::max(min.x, horizontalDimension.x * width);
    max.x = std::min(max.x, horizontalDimension.y * width);
  } else {
    min.x = 0;
    max.x = width;
  }
}

void SafeArea::RestrictVertical(wm::Vec2& min, wm::Vec2& max, float height) const {
  if (isVertical) {
    min.y = std::max(min.y, verticalDimension.x * height);
    max.y = std::min(max.y, verticalDimension.y * height);
  } else {
    min.y = 0;
    max.y = height;
  }
}

void SafeArea::ConformRectTransform(wm::Vec2 min, wm::Vec2 max, float width, float height) {
  wm::RectLayout* rect = cachedRectTransform.Get();
  if (!rect) return;
  rect->anchorMin = {min.x / width, min.y / height};
  rect->anchorMax = {max.x / width, max.y / height};
}
