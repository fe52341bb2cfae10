#pragma once
// AnalyticsTracking: where game code sends its analytics events. Dropped when
// the process has no AnalyticsController.
#include <string>

#include "services/analytics_controller.hpp"

struct AnalyticsTracking {
  static void TrackEvent(const std::string& eventName);
  // Nothing is sent for an empty list.
  static void TrackEvent(const std::string& eventName, const AnalyticsParams& anayticDatas);
};
