#pragma once
// InternetManager: whether the game-services provider can be reached, from the
// connectivity verifier on the same object (or found in the scene). Its target
// defaults to the provider's own reachability (for the local provider, its
// database file), so a player without internet still sees the local
// leaderboards.
#include "core/singleton_persistent.hpp"
#include "platform/core/signal.hpp"

namespace wm {
class ConnectivityVerifier;
}

class InternetManager : public SingletonPersistent<InternetManager> {
  WM_COMPONENT(InternetManager, SingletonPersistent<InternetManager>)
 public:
  static inline wm::Ref<wm::ConnectivityVerifier> verifier;
  static inline wm::Signal<bool> OnNetworkChange;

  static bool isNetVerified();
  static bool HasInternet();
  void OnNetStatusChanged(bool newStatus);
  // Handlers of the verifier's own status changes (a verifier must exist).
  // The connection withdraws the handler when dropped; empty without a verifier.
  static wm::Connection SubscribeNetWorkEvent(std::function<void(bool)> callBack);
  static void UnSubscribeNetWorkEvent(wm::Connection& connection) { connection.Disconnect(); }

 protected:
  void OnInstanceCreated() override;

 private:
  wm::Subscriptions m_subs;
};
