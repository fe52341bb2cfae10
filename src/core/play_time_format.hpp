#pragma once
// Play time as "hh:mm:ss": hours of the day part (whole days are not shown),
// minutes and whole seconds. Negative times read as 0.
#include <string>

std::string FormatPlayTime(float seconds);

// The score of a play time: whole seconds, truncated toward zero.
int PlayTimeScore(float seconds);
