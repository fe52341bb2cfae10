#pragma once
// One hint group: a title and description (term keys) and its entries, each a quest number
// with its own label and hint text (term keys). `name` and `id` are not read.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"

struct Content {
  WM_RECORD(Content)
  int32_t id = 0;  // the questID of the objects this entry stands for
  std::string title;
  std::string content;
};

struct HintsDatabase {
  WM_RECORD(HintsDatabase)
  std::string name;
  std::string title;
  std::string description;
  int32_t id = 0;
  std::vector<Content> contents;
};
