#pragma once
// One named parameter of a label's term, as a scene sets it on an I18nText.
#include <string>

#include "platform/core/reflect.hpp"
#include "ui/kv_value_type.hpp"

struct KeyValueObj {
  WM_RECORD(KeyValueObj)
  std::string key;    // the parameter's name: "{[key]}" in the translation
  std::string value;  // always passed on as text
  KVValueType type = KVValueType::STRING;
};
