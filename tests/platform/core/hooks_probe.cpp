/*
 * Registers HookProbe with its five fields, among them the references the copy test follows.
 */
#include "hooks_probe.hpp"

namespace wm::test {
WM_REGISTER_COMPONENT(HookProbe) {
  r.Field("id", &HookProbe::id).Field("value", &HookProbe::value).Field("target", &HookProbe::target);
  r.Field("peer", &HookProbe::peer).Field("targets", &HookProbe::targets);
}
}  // namespace wm::test
