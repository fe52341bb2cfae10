/*
 * A first-in, first-out queue of dialogs: Show logs and appends, Current looks at the front, and
 * Dismiss removes it so the next moves up.
 */
#include "platform/ui/system_dialog.hpp"

#include <deque>

#include "platform/core/log.hpp"

namespace wm {
namespace {
std::deque<SystemDialogContent>& Queue() {
  static std::deque<SystemDialogContent> queue;
  return queue;
}
}  // namespace

void SystemDialog::Show(SystemDialogContent dialog) {
  Log::Info("Dialog \"{}\": {}", dialog.title, dialog.message);
  Queue().push_back(std::move(dialog));
}

// The pointer refers into the queue: it survives further Show calls but not the Dismiss or Clear
// that removes its dialog.
const SystemDialogContent* SystemDialog::Current() { return Queue().empty() ? nullptr : &Queue().front(); }

void SystemDialog::Dismiss() {
  if (!Queue().empty()) Queue().pop_front();
}

void SystemDialog::Clear() { Queue().clear(); }

}  // namespace wm
