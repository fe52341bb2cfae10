#include "platform/io/json.hpp"

namespace wm {

bool ParseJson(const std::string& text, Json& out, std::string& error) {
  try {
    out = Json::parse(text);
    return true;
  } catch (const Json::parse_error& e) {
    error = e.what();
    // nlohmann reports a byte offset; turn it into line:column for people.
    size_t line = 1, col = 1;
    for (size_t i = 0; i < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') { ++line; col = 1; } else { ++col; }
    }
    error = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + e.what();
    return false;
  }
}

bool ReadVec3(const Json& j, Vec3& out) {
  if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number()) {
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
  }
  if (j.is_object() && j.contains("x") && j.contains("y") && j.contains("z") && j["x"].is_number() &&
      j["y"].is_number() && j["z"].is_number()) {
    out = {j["x"].get<float>(), j["y"].get<float>(), j["z"].get<float>()};
    return true;
  }
  return false;
}

Json WriteVec3(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace wm
