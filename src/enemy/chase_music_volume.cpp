/*
 * Pure volume arithmetic: one function picks a target by distance, the other approaches it without
 * overshooting.
 */
#include "enemy/chase_music_volume.hpp"

float ChaseMusicTargetVolume(float referenceVolume, float distanceToPlayer) {
  // Strict comparisons: exactly 8 gives half, exactly 6 gives full.
  if (distanceToPlayer > 8) return referenceVolume * 0.25f;
  if (distanceToPlayer > 6) return referenceVolume * 0.5f;
  return referenceVolume;
}

float StepVolumeToward(float current, float target, float step) {
  if (current < target) return current + step >= target ? target : current + step;
  if (current > target) return current - step <= target ? target : current - step;
  return current;
}
