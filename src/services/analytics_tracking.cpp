/*
 * Two static forwarders that look the controller up on each call, so callers hold no pointer that
 * could go stale.
 */
#include "services/analytics_tracking.hpp"

void AnalyticsTracking::TrackEvent(const std::string& eventName) {
  if (AnalyticsController* c = AnalyticsController::Instance()) c->TrackEvent(eventName);
}

void AnalyticsTracking::TrackEvent(const std::string& eventName, const AnalyticsParams& anayticDatas) {
  if (anayticDatas.empty()) return;
  if (AnalyticsController* c = AnalyticsController::Instance()) c->TrackEvent(eventName, anayticDatas);
}
