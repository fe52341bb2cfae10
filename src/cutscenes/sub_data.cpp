#include "cutscenes/sub_data.hpp"

#include <string>

namespace {

// A line is a term shown after a wait and for a time, neither negative: a track breaking this
// would show lines out of order or never take them down.
std::string CheckSub(const Sub& s) {
  if (s.textSub.empty()) return "\"textSub\" is empty";
  if (!(s.startAfterTime >= 0)) return "\"startAfterTime\" is negative";
  if (!(s.duration >= 0)) return "\"duration\" is negative";
  return {};
}

}  // namespace

WM_REGISTER_RECORD(Sub) {
  r.Field("textSub", &Sub::textSub).Field("startAfterTime", &Sub::startAfterTime).Field("duration", &Sub::duration);
  r.Check(&CheckSub);
}
WM_REGISTER_RECORD(SubData) { r.Field("subs", &SubData::subs); }
