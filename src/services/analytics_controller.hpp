#pragma once
// AnalyticsController: the game's facade over the analytics service (the local
// store, platform/services/analytics_store.hpp). It starts the service once,
// drops what is sent before the service is ready, and turns the game's values
// into the service's parameter types. Game code calls AnalyticsTracking.
//
// The dependency check answers on a worker thread; its handler only publishes
// the flags below (the status before the ready flag).
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/singleton_persistent.hpp"

namespace wm {
class AnalyticsStore;
}

// A value of an analytics parameter as the game holds it.
using AnalyticsArg = std::variant<int32_t, int64_t, float, double, bool, std::string>;
// Parameters in the order they are given.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsArg>>;

enum class AnalyticsDependencyStatus : int { Available = 0, UnavailableOther = 1 };

class AnalyticsController : public SingletonPersistent<AnalyticsController> {
  WM_COMPONENT(AnalyticsController, SingletonPersistent<AnalyticsController>)
 public:
  std::atomic<AnalyticsDependencyStatus> dependencyStatus{AnalyticsDependencyStatus::UnavailableOther};
  std::atomic<bool> analyticsInitialized{false};
  std::atomic<bool> analyticsIniting{false};
  std::atomic<wm::AnalyticsStore*> appInstance{nullptr};

  void TrackEvent(const std::string& eventName);
  void TrackEvent(const std::string& eventName, const std::string& paramsName, const std::string& paramsValue);
  void TrackEvent(const std::string& eventName, const AnalyticsParams& paramList);
  void TrackScreen(const std::string& screenName);
  void SetUserProperty(const std::string& pName, const std::string& property);
  void SetLastLevelPlayed(int rest_id, int tier, int level);
  static std::string GetLevelFormat(int level);
  void SendSessionCountProp();
  void OnAnalyticsInitFinished();
  bool IsAnalyticsReady();
  void InitializeAnalytics();

  // The service (the store in the data folder; installed on first use).
  static wm::AnalyticsStore* Service();

 protected:
  void OnInstanceCreated() override;
  void OnFrame() override;
  void OnAppQuit() override;

 private:
  bool Ready();
  std::atomic<bool> m_justReady{false};  // set by the worker, handled in the frame
};
