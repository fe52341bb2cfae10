/*
 * Starts the analytics service on demand and forwards events, screens and user properties to it.
 * InitializeAnalytics asks for a dependency check whose answer arrives on a worker thread; that
 * callback publishes the service pointer and the flags, and OnFrame picks up m_justReady to send
 * the session count. The sending methods first ask Ready, which starts the service if needed. A
 * call made before the service is up is dropped, not queued.
 */
#include "services/analytics_controller.hpp"

#include "core/prefs.hpp"
#include "platform/core/log.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/services/analytics_store.hpp"
#include "services/internet_manager.hpp"

WM_REGISTER_COMPONENT(AnalyticsController) {}

wm::AnalyticsStore* AnalyticsController::Service() {
  if (!wm::AnalyticsService::Get())
    wm::AnalyticsService::Install(std::make_unique<wm::AnalyticsStore>(wm::AnalyticsStoreDef{.folder = wm::DataFolder::Path() + "/analytics"}));
  return wm::AnalyticsService::Get();
}

void AnalyticsController::OnInstanceCreated() {
  if (InternetManager::HasInternet()) {
    wm::Log::Info("Analytics: starting the service");
    InitializeAnalytics();
  } else {
    wm::Log::Info("Analytics: offline; the service starts with the first event");
  }
}

void AnalyticsController::InitializeAnalytics() {
  // A start already under way or finished is left alone, so callers may ask repeatedly.
  if (analyticsInitialized || analyticsIniting) return;
  analyticsIniting = true;
  wm::AnalyticsStore* service = Service();
  if (!service) {
    wm::Log::Error("Analytics: no service to start");
    analyticsIniting = false;
    return;
  }
  service->CheckDependencies([this, service](wm::AnalyticsDependency status) {
    // Worker thread: publish the answer; the ready flag last.
    analyticsIniting = false;
    dependencyStatus = status == wm::AnalyticsDependency::Available ? AnalyticsDependencyStatus::Available
                                                                    : AnalyticsDependencyStatus::UnavailableOther;
    if (status != wm::AnalyticsDependency::Available) {
      wm::Log::Error("Analytics: dependencies unavailable (status {})", int(status));
      return;
    }
    service->SetCollectionEnabled(true);
    appInstance = service;
    analyticsInitialized = true;
    // Raised after analyticsInitialized, which OnAnalyticsInitFinished checks; the other way
    // round, a frame in between would use up the signal and send no count.
    m_justReady = true;
  });
}

// The session count goes out on the main thread once the service is up.
void AnalyticsController::OnFrame() {
  if (m_justReady.exchange(false)) OnAnalyticsInitFinished();
}

void AnalyticsController::OnAnalyticsInitFinished() {
  if (analyticsInitialized) SendSessionCountProp();
}

bool AnalyticsController::IsAnalyticsReady() {
  if (analyticsInitialized) return true;
  InitializeAnalytics();
  return analyticsInitialized;
}

bool AnalyticsController::Ready() {
  if (!analyticsInitialized) InitializeAnalytics();
  // The pointer is tested as well because OnAppQuit empties it while analyticsInitialized stays
  // true.
  return analyticsInitialized && appInstance.load();
}

void AnalyticsController::TrackEvent(const std::string& eventName) {
  if (!Ready()) return;
  appInstance.load()->LogEvent(eventName);
}

void AnalyticsController::TrackEvent(const std::string& eventName, const std::string& paramsName,
                                     const std::string& paramsValue) {
  if (!Ready()) return;
  appInstance.load()->LogEvent(eventName, {{paramsName, paramsValue}});
}

void AnalyticsController::TrackEvent(const std::string& eventName, const AnalyticsParams& paramList) {
  if (!Ready()) return;
  try {
    std::vector<wm::AnalyticsParam> params;
    params.reserve(paramList.size());
    for (const auto& [name, value] : paramList) {
      // Of the numeric types, int32_t and double go out as numbers, while int64_t and float go as
      // text. A float of 0.1 is sent as "0.1", without the extra digits that widening to double
      // would show.
      if (auto* i = std::get_if<int32_t>(&value)) params.push_back({name, int64_t(*i)});
      else if (auto* d = std::get_if<double>(&value)) params.push_back({name, *d});
      else if (auto* l = std::get_if<int64_t>(&value)) params.push_back({name, std::to_string(*l)});
      else if (auto* f = std::get_if<float>(&value)) params.push_back({name, fmt::format("{}", *f)});
      else if (auto* b = std::get_if<bool>(&value)) params.push_back({name, std::string(*b ? "true" : "false")});
      else params.push_back({name, std::get<std::string>(value)});
    }
    appInstance.load()->LogEvent(eventName, params);
  } catch (const std::exception& e) {
    wm::Log::Error("Analytics: event {} lost: {}", eventName, e.what());
  }
}

void AnalyticsController::TrackScreen(const std::string& screenName) {
  if (!Ready()) return;
  appInstance.load()->SetCurrentScreen(screenName, screenName);
}

void AnalyticsController::SetUserProperty(const std::string& pName, const std::string& property) {
  if (!Ready()) return;
  appInstance.load()->SetUserProperty(pName, property);
}

// Pads to three digits: 7 gives "007", 42 gives "042" and 123 stays "123".
std::string AnalyticsController::GetLevelFormat(int level) {
  if (level >= 100) return std::to_string(level);
  if (level >= 10) return "0" + std::to_string(level);
  return "00" + std::to_string(level);
}

void AnalyticsController::SetLastLevelPlayed(int rest_id, int tier, int level) {
  // Arguments 3, 1 and 7 give "3_1_007".
  SetUserProperty("LAST_LEVEL_PLAYED", fmt::format("{}_{}_{}", rest_id, tier, GetLevelFormat(level)));
}

void AnalyticsController::SendSessionCountProp() {
  // The stored number is that of the session to come: the first run sends 1 and stores 2. A
  // session in which the service never comes up does not advance it.
  int n = Prefs::GetInt("SESSION_COUNT", 1);
  Prefs::SetInt("SESSION_COUNT", n + 1);
  SetUserProperty("SESSION_COUNT", std::to_string(n));
}

void AnalyticsController::OnAppQuit() {
  // Taking the pointer out first makes a second call do nothing and lets Ready refuse later
  // events.
  if (wm::AnalyticsStore* s = appInstance.exchange(nullptr)) s->Flush();
}
