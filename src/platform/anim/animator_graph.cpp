/*
 * Checks an animation controller and turns it into a graph in which states and parameters are
 * referred to by index. Compile takes parameters first, then states, then transitions, because
 * transitions look up both by name. The first mistake throws ContentError with the asset's path,
 * so a half-built graph is never returned. Type words and comparison modes are parsed and matched
 * against each other here, which lets an animator evaluate conditions without checking them again.
 */
#include "platform/anim/animator_graph.hpp"

#include <fmt/format.h>

#include "platform/core/content_error.hpp"

namespace wm {

// These words are also the spelling the asset must use, since ParseType compares against them;
// changing one changes which assets load, not just the messages.
const char* ToString(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
  }
  return "?";
}

namespace {

constexpr std::string_view kAnyState = "Any";

bool ParseType(const std::string& text, AnimatorParameterType& out) {
  for (auto t : {AnimatorParameterType::Bool, AnimatorParameterType::Trigger, AnimatorParameterType::Float,
                 AnimatorParameterType::Int})
    if (text == ToString(t)) {
      out = t;
      return true;
    }
  return false;
}

// The match is exact and case-sensitive. An empty mode means True, so a condition that names only
// a parameter tests that it is set or pending.
bool ParseMode(const std::string& text, AnimatorGraph::Mode& out) {
  using M = AnimatorGraph::Mode;
  static const std::pair<const char*, M> kModes[] = {{"", M::True},       {"true", M::True},     {"false", M::False},
                                                     {"greater", M::Greater}, {"less", M::Less}, {"equals", M::Equals},
                                                     {"notEqual", M::NotEqual}};
  for (auto& [name, mode] : kModes)
    if (text == name) {
      out = mode;
      return true;
    }
  return false;
}

// Which comparisons make sense for a parameter type.
bool ModeFits(AnimatorParameterType type, AnimatorGraph::Mode mode) {
  using M = AnimatorGraph::Mode;
  switch (type) {
    // A trigger can only be tested for being pending, so a transition that tests one has something
    // to consume when it fires.
    case AnimatorParameterType::Trigger: return mode == M::True;
    case AnimatorParameterType::Bool: return mode == M::True || mode == M::False;
    // No equality for floats, where rounding makes an exact match unreliable.
    case AnimatorParameterType::Float: return mode == M::Greater || mode == M::Less;
    case AnimatorParameterType::Int: return mode != M::True && mode != M::False;
  }
  return false;
}

}  // namespace

std::shared_ptr<const AnimatorGraph> AnimatorGraph::Compile(const AnimatorController& c, const std::string& path) {
  // Throws every time it is called, so the code after each check can rely on it having passed, for
  // instance on `type` being set.
  auto fail = [&](const std::string& what) { throw ContentError(fmt::format("animation controller '{}': {}", path, what)); };
  auto g = std::make_shared<AnimatorGraph>();

  for (const auto& p : c.parameters) {
    if (p.name.empty()) fail("a parameter has no name");
    if (g->FindParameter(p.name) >= 0) fail(fmt::format("parameter '{}' is declared twice", p.name));
    AnimatorParameterType type;
    if (!ParseType(p.type, type)) fail(fmt::format("parameter '{}': unknown type '{}'", p.name, p.type));
    g->parameters.push_back({p.name, type, type == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue});
  }
  for (const auto& s : c.states) {
    // "Any" is reserved: as a transition's source it stands for every state.
    if (s.name.empty() || s.name == kAnyState) fail(fmt::format("a state cannot be named '{}'", s.name));
    if (g->FindState(s.name) >= 0) fail(fmt::format("state '{}' is declared twice", s.name));
    // The negated test also rejects NaN. Animator::NormalizedTime divides by this length.
    if (!(s.length > 0)) fail(fmt::format("state '{}': length must be above 0", s.name));
    if (s.speed < 0) fail(fmt::format("state '{}': speed cannot be negative", s.name));
    g->states.push_back({s.name, s.length, s.loop, s.speed});
  }
  // Sized once all states are known, so every state index has a list, even if it stays empty.
  g->fromState.resize(g->states.size());
  if (!c.entryState.empty()) {
    g->entryState = g->FindState(c.entryState);
    if (g->entryState < 0) fail(fmt::format("entry state '{}' is not a state", c.entryState));
  } else if (!g->states.empty()) {
    g->entryState = 0;
  }

  for (const auto& t : c.transitions) {
    std::string where = fmt::format("transition '{}' -> '{}'", t.from, t.to);
    // -1 means either "Any" or an unknown name; the next check tells them apart.
    int from = t.from == kAnyState ? -1 : g->FindState(t.from);
    if (from < 0 && t.from != kAnyState) fail(where + ": no state '" + t.from + "'");
    Transition out{g->FindState(t.to), {}, t.exitTime, t.canTransitionToSelf, t.duration};
    if (out.to < 0) fail(where + ": no state '" + t.to + "'");
    // With neither, the transition would hold on every frame.
    if (t.conditions.empty() && t.exitTime < 0) fail(where + ": needs a condition or an exit time");
    for (const auto& cond : t.conditions) {
      Condition oc{g->FindParameter(cond.parameter), Mode::True, cond.value};
      if (oc.parameter < 0) fail(where + ": no parameter '" + cond.parameter + "'");
      if (!ParseMode(cond.mode, oc.mode)) fail(where + ": unknown condition mode '" + cond.mode + "'");
      AnimatorParameterType type = g->parameters[oc.parameter].type;
      if (!ModeFits(type, oc.mode))
        fail(fmt::format("{}: mode '{}' does not fit {} parameter '{}'", where, cond.mode.empty() ? "true" : cond.mode,
                         ToString(type), cond.parameter));
      out.conditions.push_back(oc);
    }
    (from < 0 ? g->anyState : g->fromState[from]).push_back(std::move(out));
  }
  return g;
}

// Returns -1 when the name is absent, which Compile uses both to spot duplicates and to report
// unknown names.
int AnimatorGraph::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorGraph::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace wm
