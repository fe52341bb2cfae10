#include "platform/io/json.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace wm {
namespace {

std::string LineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Where the text first breaks a rule the parser does not hold: nesting deeper than
// kMaxJsonDepth, or a key given twice in one object (the parser would keep the later value
// without a word). Scanned before parsing, so nothing later (copies, dumps, loaders' walks)
// recurses deeper than the limit. Keys are compared as spelt. Empty when neither.
std::string ShapeProblem(const std::string& text) {
  struct Level {
    bool object;
    bool expectKey;
    std::unordered_set<std::string_view> keys;
  };
  std::vector<Level> levels;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      const size_t start = i;
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      if (!levels.empty() && levels.back().object && levels.back().expectKey) {
        std::string_view key(text.data() + start, std::min(i, text.size()) - start + 1);
        if (!levels.back().keys.insert(key).second)
          return LineAndColumn(text, start) + ": the key " + std::string(key) + " is given twice in one object";
        levels.back().expectKey = false;
      }
    } else if (c == '[' || c == '{') {
      if (levels.size() >= size_t(kMaxJsonDepth))
        return LineAndColumn(text, i) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      levels.push_back({c == '{', c == '{', {}});
    } else if (c == ']' || c == '}') {
      if (!levels.empty()) levels.pop_back();
    } else if (c == ',' && !levels.empty() && levels.back().object) {
      levels.back().expectKey = true;
    }
  }
  return {};
}

}  // namespace

std::string CheckJsonShape(const std::string& text) { return ShapeProblem(text); }

bool ParseJson(const std::string& text, Json& out, std::string& error) {
  if (error = CheckJsonShape(text); !error.empty()) return false;
  try {
    out = Json::parse(text);
    return true;
  } catch (const Json::parse_error& e) {
    // nlohmann reports a byte offset; turn it into line:column for people.
    error = LineAndColumn(text, e.byte) + ": " + e.what();
  } catch (const Json::exception& e) {
    error = e.what();  // a number too large for a double
  }
  return false;
}

bool ReadVec3(const Json& j, Vec3& out) {
  auto finite = [](const Json& n) { return n.is_number() && std::isfinite(n.get<double>()) && std::fabs(n.get<double>()) <= kMaxFloat; };
  if (j.is_array() && j.size() == 3 && finite(j[0]) && finite(j[1]) && finite(j[2])) {
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
  }
  if (j.is_object() && j.size() == 3 && j.contains("x") && j.contains("y") && j.contains("z") && finite(j["x"]) &&
      finite(j["y"]) && finite(j["z"])) {
    out = {j["x"].get<float>(), j["y"].get<float>(), j["z"].get<float>()};
    return true;
  }
  return false;
}

Json WriteVec3(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace wm
