#pragma once
// Output groups and their exposed volume parameters, in decibels.
//
// A group may follow one exposed parameter; its gain is 10^(dB / 20) of that parameter
// (see decibels.hpp: kSilenceDecibels and below is silence). A group without a parameter
// plays at full gain. The default mixer exposes "Music" and "Sound" at 0 dB and has the
// groups "Master" (no parameter, the group of every source not routed elsewhere), "Music"
// (follows "Music"), "Sound" and "UI" (both follow "Sound"). The none group plays through
// Master, so a source that names no group is a Master source.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/slot_pool.hpp"

namespace wm {

using MixerGroupId = Handle<struct MixerGroupTag>;

class AudioMixer {
 public:
  AudioMixer();

  // Adds a group that follows `parameter` (exposed at 0 dB if new; empty = none). A name
  // already in use returns that group unchanged.
  MixerGroupId AddGroup(std::string_view name, std::string_view parameter = {});
  std::optional<MixerGroupId> FindGroup(std::string_view name) const;
  // "Master" for none or an unknown group.
  const std::string& GroupName(MixerGroupId group) const;

  // False for a parameter the mixer does not expose. Values are clamped to
  // [kSilenceDecibels, kMaxDecibels]; NaN and minus infinity count as silence.
  bool SetFloat(std::string_view parameter, float decibels);
  std::optional<float> GetFloat(std::string_view parameter) const;

  // Linear gain of a group (1 for none or an unknown group).
  float GroupGain(MixerGroupId group) const;

  // Changes whenever a gain may have changed; AudioSystem reapplies gains when it moves.
  std::uint32_t Revision() const { return revision_; }

 private:
  struct Parameter {
    std::string name;
    float decibels = 0;
    float gain = 1;
  };
  struct Group {
    std::uint32_t generation = 0;
    bool alive = false;
    std::string name;
    int parameter = -1;  // index into parameters_, -1 = none
  };
  int FindParameter(std::string_view name) const;

  std::vector<Parameter> parameters_;
  SlotPool<Group, MixerGroupId> groups_;  // groups are never removed; slot 0 is Master
  std::uint32_t revision_ = 0;
};

}  // namespace wm
