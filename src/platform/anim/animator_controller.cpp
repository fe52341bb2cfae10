/*
 * Ties the keys of an animation controller asset to the fields of the structs that hold it, from
 * single conditions up to the whole controller.
 */
#include "platform/anim/animator_controller.hpp"

namespace wm {

// The type stays plain text at this stage; AnimatorGraph::Compile turns it into an enum and
// rejects unknown words.
WM_REGISTER_RECORD(AnimatorParameterDef) {
  r.Field("name", &AnimatorParameterDef::name).Field("type", &AnimatorParameterDef::type);
  // The asset key differs from the field name because "default" is a C++ keyword.
  r.Field("default", &AnimatorParameterDef::defaultValue);
}
WM_REGISTER_RECORD(AnimatorStateDef) {
  r.Field("name", &AnimatorStateDef::name).Field("length", &AnimatorStateDef::length);
  r.Field("loop", &AnimatorStateDef::loop).Field("speed", &AnimatorStateDef::speed);
}
// The mode is kept as text too, and an empty one later counts as "true".
WM_REGISTER_RECORD(AnimatorConditionDef) {
  r.Field("parameter", &AnimatorConditionDef::parameter).Field("mode", &AnimatorConditionDef::mode);
  r.Field("value", &AnimatorConditionDef::value);
}
WM_REGISTER_RECORD(AnimatorTransitionDef) {
  r.Field("from", &AnimatorTransitionDef::from).Field("to", &AnimatorTransitionDef::to);
  r.Field("conditions", &AnimatorTransitionDef::conditions).Field("exitTime", &AnimatorTransitionDef::exitTime);
  r.Field("canTransitionToSelf", &AnimatorTransitionDef::canTransitionToSelf);
  r.Field("duration", &AnimatorTransitionDef::duration);
}
WM_REGISTER_RECORD(AnimatorController) {
  r.Field("parameters", &AnimatorController::parameters).Field("entryState", &AnimatorController::entryState);
  r.Field("states", &AnimatorController::states).Field("transitions", &AnimatorController::transitions);
}

}  // namespace wm
