/*
 * Gives the installed provider its Poll() every advance; without one, nothing happens.
 */
#include "platform/services/services_pump.hpp"

#include "platform/services/game_services.hpp"

namespace wm {

void ServicesPump::OnAdvance(const TimeState&) {
  if (IGameServices* p = GameServices::Get()) p->Poll();
}

}  // namespace wm
