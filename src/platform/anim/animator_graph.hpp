#pragma once
// The checked, index-based form of an AnimatorController that an Animator runs:
// names resolved once, so a frame compares numbers, not strings.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.hpp"

namespace wm {

enum class AnimatorParameterType : uint8_t { Bool, Trigger, Float, Int };

const char* ToString(AnimatorParameterType type);

struct AnimatorGraph {
  enum class Mode : uint8_t { True, False, Greater, Less, Equals, NotEqual };

  struct Parameter {
    std::string name;
    AnimatorParameterType type;
    float defaultValue;
  };
  struct State {
    std::string name;
    float length;
    bool loop;
    float speed;
  };
  struct Condition {
    int parameter;
    Mode mode;
    float value;
  };
  struct Transition {
    int to;
    std::vector<Condition> conditions;
    float exitTime;  // negative: none
    bool canTransitionToSelf;
    float duration;  // cross-fade seconds; negative: the figure's default
  };

  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> anyState;                  // checked first, in listed order
  std::vector<std::vector<Transition>> fromState;    // per state, in listed order
  int entryState = -1;                               // -1: no states

  // Checks and resolves a controller; a mistake throws ContentError naming `path`.
  static std::shared_ptr<const AnimatorGraph> Compile(const AnimatorController& controller, const std::string& path);

  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
};

}  // namespace wm
