/*
 * Finds a connectivity verifier, gives it something to check, and passes its status changes on as
 * OnNetworkChange. The static queries share that verifier and treat a missing one as not verified.
 */
#include "services/internet_manager.hpp"

#include "platform/core/log.hpp"
#include "platform/services/connectivity_verifier.hpp"
#include "platform/services/game_services.hpp"
#include "services/game_services_manager.hpp"

WM_REGISTER_COMPONENT(InternetManager) {}

void InternetManager::OnInstanceCreated() {
  if (!verifier.Get()) {
    wm::ConnectivityVerifier* found = GetGameObject().GetComponent<wm::ConnectivityVerifier>();
    if (!found) found = GetWorld().FindObjectOfType<wm::ConnectivityVerifier>();
    verifier = found;
  }
  wm::ConnectivityVerifier* v = verifier.Get();
  if (!v) {
    wm::Log::Error("InternetManager: no connectivity verifier in the scene");
    return;
  }
  // A target set beforehand is kept. Provider() installs the local provider if there is none, so
  // there is one to ask.
  if (v->target.empty()) {
    v->target = GameServicesManager::Provider().ReachabilityTarget();
    v->CheckNow();
  }
  m_subs.Add(v->OnStatusChanged, [this](bool status) { OnNetStatusChanged(status); });
}

bool InternetManager::isNetVerified() {
  wm::ConnectivityVerifier* v = verifier.Get();
  return v && v->IsVerified();
}

bool InternetManager::HasInternet() {
  // A reachable provider counts even when the device itself has no network.
  if (isNetVerified()) return true;
  return wm::ConnectivityVerifier::DeviceHasNetwork();
}

void InternetManager::OnNetStatusChanged(bool) { OnNetworkChange.Raise(isNetVerified()); }

wm::Connection InternetManager::SubscribeNetWorkEvent(std::function<void(bool)> callBack) {
  wm::ConnectivityVerifier* v = verifier.Get();
  if (!v) return {};
  return v->OnStatusChanged.Subscribe(std::move(callBack));
}
