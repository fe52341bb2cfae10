#pragma once
// The platform's own dialogs (alerts, the services' leaderboard screen): a
// queue the desktop front end draws above everything, one at a time, until the
// player dismisses it. Headless runs only log them. Main thread.
#include <string>
#include <vector>

namespace wm {

struct SystemDialogContent {
  std::string title;
  std::string message;
  std::vector<std::string> lines;  // a table, one row a line (columns split by '\t')
};

struct SystemDialog {
  static void Show(SystemDialogContent dialog);
  // The dialog on screen, or null.
  static const SystemDialogContent* Current();
  static void Dismiss();
  static void Clear();
};

}  // namespace wm
