#pragma once
// The text forms of a record's numbers and date-times in the save file.
#include <optional>
#include <string>
#include <string_view>

#include "save/save_record.hpp"

// The shortest decimal text that reads back as the same 32-bit float. A whole
// value written without an exponent gets ".0" (5 → "5.0", -0 → "-0.0"); a value
// whose shortest form has an exponent keeps it as it is ("1e-45",
// "3.4028235e+38"). A float that is not finite has no JSON form: "null".
void AppendFloat(std::string& out, float value);
std::string FormatFloat(float value);

// ISO 8601 in local time with the local offset and up to seven fraction digits,
// trailing zeros (and a bare point) left out: "2024-05-01T21:07:33.1234567+07:00".
// Times are kept to 100 ns; finer parts are dropped.
std::string FormatDateTime(SaveDateTime time);
// "YYYY-MM-DDTHH:MM:SS[.f…](Z|±hh:mm)"; without an offset the time is local.
// More than seven fraction digits are read and rounded down to 100 ns. None when
// the text is not of that form or names an impossible date or time.
std::optional<SaveDateTime> ParseDateTime(std::string_view text);
