/*
 * Switches the panel's object on and off, by key or through Toggle(), which the script command
 * calls directly.
 */
#include "tester/tester_key.hpp"

#include "platform/app/input.hpp"
#include "tester/cheating_manager.hpp"

WM_REGISTER_COMPONENT(TesterKey) { r.Field("panel", &TesterKey::panel).Field("key", &TesterKey::key); }

void TesterKey::OnFrame() {
  if (!allowed) return;
  // Looked up each frame, so a changed key name works at once; Key::None leaves the key dead.
  const wm::Key k = wm::KeyFromName(key);
  if (k != wm::Key::None && wm::Input::GetKeyDown(k)) Toggle();
}

void TesterKey::Toggle() {
  wm::GameObject* p = panel.Get();
  if (!p) return;
  p->SetActive(!p->ActiveSelf());
  wm::Log::Info("Tester: panel {}", p->ActiveSelf() ? "shown" : "hidden");
}

CheatingManager* TesterKey::Manager() const {
  wm::GameObject* p = panel.Get();
  return p ? p->GetComponent<CheatingManager>() : nullptr;
}
