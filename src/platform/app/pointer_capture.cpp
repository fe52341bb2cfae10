/*
 * Tells whether play holds the pointer, by looking for a reason to say no: an open dialog, no
 * enabled look field, an enabled panel or text field.
 */
#include "platform/app/pointer_capture.hpp"

#include "platform/core/world.hpp"
#include "platform/ui/system_dialog.hpp"
#include "platform/ui/widgets.hpp"

namespace wm {

bool PlayHoldsPointer(const World& world) {
  if (SystemDialog::Current()) return false;
  const TouchField* look = world.FindObjectOfType<TouchField>();
  if (!look || !look->IsActiveAndEnabled()) return false;
  for (const ModalPanel* panel : world.FindObjectsOfType<ModalPanel>())
    if (panel->IsActiveAndEnabled()) return false;
  for (const InputField* field : world.FindObjectsOfType<InputField>())
    if (field->IsActiveAndEnabled()) return false;
  // Reached only when nothing above claimed the pointer.
  return true;
}

}  // namespace wm
