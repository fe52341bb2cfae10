/*
 * Registers a subtitle track and its lines by field name for reflection.
 */
#include "cutscenes/sub_data.hpp"

WM_REGISTER_RECORD(Sub) {
  r.Field("textSub", &Sub::textSub).Field("startAfterTime", &Sub::startAfterTime).Field("duration", &Sub::duration);
}
WM_REGISTER_RECORD(SubData) { r.Field("subs", &SubData::subs); }
