#pragma once
// The loading screen's numbers. The engine reports a load's progress up to 0.9
// and then activates the scene, so 0.9 already shows as complete.
#include <string>

// Engine progress (0..0.9) as a bar fraction in 0..1.
float LoadingFraction(float engineProgress);
// A percentage rounded to the nearest whole number, halves to the even one:
// 12.5 → 12, 13.5 → 14.
int RoundPercent(double percent);
// "50%" for a fraction of 0.5.
std::string LoadingPercentText(float fraction);
