/*
 * Ties the scene keys of the timeline's track records to their members, so that the lists on the
 * component can be read into them. The two extra includes supply the full types of Animator and
 * FigureAnimator, which the records' header only declares.
 */
#include "platform/anim/timeline_tracks.hpp"

#include "platform/anim/animator.hpp"
#include "platform/anim/figure_animator.hpp"

namespace wm {

WM_REGISTER_RECORD(ActivationClip) {
  r.Field("target", &ActivationClip::target).Field("start", &ActivationClip::start).Field("end", &ActivationClip::end);
}
WM_REGISTER_RECORD(TransformKey) {
  r.Field("time", &TransformKey::time).Field("position", &TransformKey::position);
  r.Field("rotation", &TransformKey::rotation);
}
WM_REGISTER_RECORD(TransformTrack) {
  r.Field("target", &TransformTrack::target).Field("position", &TransformTrack::position);
  r.Field("rotation", &TransformTrack::rotation).Field("keys", &TransformTrack::keys);
}
// `action` is taken here as plain text; Timeline::OnCreated refuses an unknown one.
WM_REGISTER_RECORD(AnimatorKey) {
  r.Field("time", &AnimatorKey::time).Field("parameter", &AnimatorKey::parameter);
  r.Field("action", &AnimatorKey::action).Field("value", &AnimatorKey::value);
}
WM_REGISTER_RECORD(AnimatorTrack) { r.Field("target", &AnimatorTrack::target).Field("keys", &AnimatorTrack::keys); }
// The clip name is checked against the figure's model by Timeline::CheckPoses.
WM_REGISTER_RECORD(PoseKey) { r.Field("time", &PoseKey::time).Field("clip", &PoseKey::clip); }
WM_REGISTER_RECORD(PoseTrack) { r.Field("target", &PoseTrack::target).Field("keys", &PoseTrack::keys); }
WM_REGISTER_RECORD(TimelineMarker) { r.Field("time", &TimelineMarker::time).Field("name", &TimelineMarker::name); }

}  // namespace wm
