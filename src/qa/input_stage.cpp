/*
 * Runs the turn set in act, asking the journal each time whether a replay is on.
 */
#include "qa/input_stage.hpp"

#include "platform/app/input_journal.hpp"
#include "platform/core/engine.hpp"

namespace qa {

void InputStage::OnInput() {
  if (act && !m_world.GetSystem<wm::InputJournal>().Replaying()) act();
}

}  // namespace qa
