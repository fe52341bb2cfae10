#pragma once
// The loading screen's numbers. The engine reports a load's progress up to 0.9
// and then activates the scene, so 0.9 already shows as complete.
#include <string>

// Engine progress (0..0.9) as a bar fraction in 0..1.
float LoadingFraction(float engineProgress);
// A percentage rounded to the nearest whole number, halves to the even one:
// 12.5 → 12, 13.5 → 14.
int RoundPercent(float percent);
// "50%" for a fraction of 0.5. The percentage is the fraction × 100 in 32-bit floats, as the
// screen has always shown it: 0.175 shows 18% (17.5 in floats), not the 17% of doubles.
std::string LoadingPercentText(float fraction);
