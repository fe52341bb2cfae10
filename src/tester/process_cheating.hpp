#pragma once
// The tester's process list ("ScriptableObject/ProcessCheating"). An entry's position fixes
// the process it starts (row 1 = meet mom, ..., row 6 = the ending); its name is only shown.
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"

struct ProcessCheatingItem {
  WM_RECORD(ProcessCheatingItem)
  std::string ProcessName;
};

struct ProcessCheating {
  WM_RECORD(ProcessCheating)
  std::vector<ProcessCheatingItem> ListProcess;
};
