/*
 * Keeps named output groups and the volume parameters they follow. Groups refer to parameters by
 * index, so several can share one volume, and SetFloat stores the linear gain that GroupGain later
 * reads. Changes raise a revision number that tells the audio system to reapply its gains.
 */
#include "platform/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/decibels.hpp"

namespace wm {

AudioMixer::AudioMixer() {
  // Master has to come first, because GroupName falls back on slot 0.
  AddGroup("Master");
  AddGroup("Music", "Music");
  AddGroup("Sound", "Sound");
  AddGroup("UI", "Sound");
}

int AudioMixer::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

MixerGroupId AudioMixer::AddGroup(std::string_view name, std::string_view parameter) {
  if (auto existing = FindGroup(name)) return *existing;
  int index = -1;
  if (!parameter.empty()) {
    index = FindParameter(parameter);
    if (index < 0) {
      // The group stores an index rather than a pointer, since this push may move the existing
      // parameters in memory.
      parameters_.push_back({std::string(parameter), 0.0f, 1.0f});
      index = static_cast<int>(parameters_.size() - 1);
    }
  }
  const int slot = groups_.Allocate();
  groups_[slot].name = std::string(name);
  groups_[slot].parameter = index;
  ++revision_;
  return groups_.HandleOf(slot);
}

std::optional<MixerGroupId> AudioMixer::FindGroup(std::string_view name) const {
  for (int i = 0; i < groups_.Capacity(); ++i)
    if (groups_[i].name == name) return groups_.HandleOf(i);
  return std::nullopt;
}

const std::string& AudioMixer::GroupName(MixerGroupId group) const {
  const Group* g = groups_.Find(group);
  return g ? g->name : groups_[0].name;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  int index = FindParameter(parameter);
  if (index < 0) return false;
  // NaN is replaced before the clamp, which would let it through: its comparisons are false for
  // NaN.
  if (std::isnan(decibels)) decibels = kSilenceDecibels;
  decibels = std::clamp(decibels, kSilenceDecibels, kMaxDecibels);
  Parameter& p = parameters_[index];
  p.decibels = decibels;
  p.gain = DecibelsToGain(decibels);
  ++revision_;
  return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
  int index = FindParameter(parameter);
  if (index < 0) return std::nullopt;
  return parameters_[index].decibels;
}

float AudioMixer::GroupGain(MixerGroupId group) const {
  // Both an unknown group and one with no parameter play at full gain.
  const Group* g = groups_.Find(group);
  return !g || g->parameter < 0 ? 1.0f : parameters_[g->parameter].gain;
}

}  // namespace wm
