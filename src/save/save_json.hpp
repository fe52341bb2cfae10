#pragma once
// The save file's text: UTF-8 without a byte-order mark, one JSON object, two
// spaces per level and one member per line, no final newline. Members and
// record fields in their document order; integers and enumerations as JSON
// integers, floats in their shortest form (save_value_text.hpp), 3-vectors as
// {"x", "y", "z"}, date-times as ISO 8601 text, lists as arrays, a saveable
// without a record as null.
#include <string>

#include "save/save_document.hpp"

std::string WriteSaveJson(const SaveDocument& document);

// Reads a save file's text into `out`. False, with `error` giving the line and
// column, when the text is not JSON or its top level is not an object. A member
// that is not an object, or holds a value no record field can have, is kept as
// a broken member (SaveDocument::AddBroken) so that only asking for it fails.
// A number field reads as an integer when written without a point or exponent
// (and it fits 32 bits), else as a float; text as a date-time; `null` as a
// float that is not a number.
bool ReadSaveJson(const std::string& text, SaveDocument& out, std::string& error);
