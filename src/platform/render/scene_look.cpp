/*
 * Overlays a scene's optional look settings on the defaults of SceneLook. FromSettings rejects
 * unknown members first, then has a Reader check and copy each known one; a missing member leaves
 * its target untouched. The first wrong value throws, so a caller gets either a complete look or
 * an error naming the file.
 */
#include "platform/render/scene_look.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/content_error.hpp"

namespace wm {
namespace {

// Holds references only, so it must not outlive the JSON and the file name it was built on.
struct Reader {
  const nlohmann::json& look;
  const std::string& file;

  [[noreturn]] void Fail(const char* key, const char* what) const {
    throw ContentError(file + ": settings.look." + key + ": " + what);
  }
  const nlohmann::json* Find(const char* key) const {
    auto it = look.find(key);
    return it == look.end() ? nullptr : &*it;
  }
  void Number(const char* key, float& out, float lo, float hi) const {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!v->is_number()) Fail(key, "not a number");
    float f = v->get<float>();
    // Rejects rather than clamps. NaN would slip through both comparisons, so finiteness needs its
    // own test.
    if (!std::isfinite(f) || f < lo || f > hi) Fail(key, "out of range");
    out = f;
  }
  // Three numbers; colours take a fourth (alpha), which is ignored.
  void Triple(const char* key, Vec3& out, bool colour) const {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!v->is_array() || v->size() < 3 || v->size() > (colour ? 4u : 3u)) Fail(key, colour ? "not a colour" : "not three numbers");
    float f[3];
    for (int i = 0; i < 3; ++i) {
      if (!(*v)[size_t(i)].is_number()) Fail(key, "not numbers");
      f[i] = (*v)[size_t(i)].get<float>();
      if (!std::isfinite(f[i]) || (colour && (f[i] < 0 || f[i] > 64))) Fail(key, "out of range");
    }
    out = {f[0], f[1], f[2]};
  }
};

}  // namespace

SceneLook SceneLook::FromSettings(const nlohmann::json& settings, const std::string& file) {
  SceneLook s;
  if (!settings.is_object()) return s;
  auto it = settings.find("look");
  if (it == settings.end()) return s;
  if (!it->is_object()) throw ContentError(file + ": settings.look: not an object");
  Reader r{*it, file};
  // Without this check a misspelt name would be ignored and its default kept without notice.
  for (auto& [key, value] : it->items())
    if (key != "skyColor" && key != "ambient" && key != "moonDirection" && key != "moonColor" && key != "fogColor" &&
        key != "fogDensity" && key != "lampColor" && key != "lampAngle" && key != "exposure")
      throw ContentError(file + ": settings.look: unknown member '" + key + "'");
  r.Triple("skyColor", s.skyColor, true);
  r.Triple("ambient", s.ambient, true);
  r.Triple("moonColor", s.moonColor, true);
  r.Triple("fogColor", s.fogColor, true);
  r.Triple("lampColor", s.lampColor, true);
  Vec3 moon = s.moonDirection;
  r.Triple("moonDirection", moon, false);
  // Squared, 1e-8 is a length of 0.0001; {0, 0, 0} fails here instead of reaching Normalized. When
  // the member is missing, the default direction is what gets tested, and it passes.
  if (moon.SqrLength() < 1e-8f) r.Fail("moonDirection", "has no direction");
  s.moonDirection = moon.Normalized();
  r.Number("fogDensity", s.fogDensity, 0, 10);
  r.Number("lampAngle", s.lampAngle, 1, 170);
  r.Number("exposure", s.exposure, 0.01f, 100);
  return s;
}

}  // namespace wm
