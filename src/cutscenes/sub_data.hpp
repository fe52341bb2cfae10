#pragma once
// A subtitle track (asset "Subtitles/<name>", type "SubData"): lines in order.
#include <vector>

#include "cutscenes/sub.hpp"

struct SubData {
  WM_RECORD(SubData)
  std::vector<Sub> subs;
};
