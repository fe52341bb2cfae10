#pragma once
// The chase music swells as the boss closes in: a quarter of the entry's volume beyond
// 8 m, half between 6 and 8 m, full within 6 m.
float ChaseMusicTargetVolume(float referenceVolume, float distanceToPlayer);
// One frame of a fade: `current` moved toward `target` by at most `step`, landing on it.
float StepVolumeToward(float current, float target, float step);
