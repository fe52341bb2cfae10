#pragma once
// How the engine calls game code: an error thrown by a component's step ends
// that step only; it is logged with the hook, the type and the object, and the
// frame goes on. Broken content (ContentError) still stops the program.
#include <exception>

#include "platform/core/content_error.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace wm {

template <typename F>
void CallGuarded(Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const ContentError&) {
    throw;
  } catch (const std::exception& e) {
    Log::Error("{} of {} on '{}' failed: {}", hook, c.GetType().name, c.GetGameObject().Path(), e.what());
  } catch (...) {
    Log::Error("{} of {} on '{}' failed", hook, c.GetType().name, c.GetGameObject().Path());
  }
}

}  // namespace wm
