/*
 * Registers the boss factor record field by field and rejects one that holds a negative factor.
 * The check runs through its table in order and reports the first negative value, while an empty
 * string means the record passes.
 */
#include "core/level_boss_info.hpp"

#include <string>

namespace {

// Factors scale distances, speeds and a time: a negative one would turn the boss's senses or
// steps inside out.
std::string CheckFactors(const LevelBossInfo& i) {
  // The quoted names repeat the registered field names, so a message points at the right entry; a
  // new factor needs a row here too.
  const std::pair<const char*, float> factors[] = {{"vision", i.vision},           {"detectionRange", i.detectionRange},
                                                   {"listeningArea", i.listeningArea}, {"chasingSpeed", i.chasingSpeed},
                                                   {"walkSpeed", i.walkSpeed},     {"range", i.range},
                                                   {"timeToOpenDoor", i.timeToOpenDoor}};
  // Zero passes; a vision of -0.5 yields "vision": -0.500000 is negative.
  for (const auto& [name, value] : factors)
    if (value < 0) return std::string("\"") + name + "\": " + std::to_string(value) + " is negative";
  return {};
}

}  // namespace

WM_REGISTER_RECORD(LevelBossInfo) {
  r.Field("vision", &LevelBossInfo::vision).Field("detectionRange", &LevelBossInfo::detectionRange);
  r.Field("listeningArea", &LevelBossInfo::listeningArea).Field("chasingSpeed", &LevelBossInfo::chasingSpeed);
  r.Field("walkSpeed", &LevelBossInfo::walkSpeed).Field("range", &LevelBossInfo::range);
  r.Field("timeToOpenDoor", &LevelBossInfo::timeToOpenDoor);
  r.Check(&CheckFactors);
}
