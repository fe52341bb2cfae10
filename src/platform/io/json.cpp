#include "platform/io/json.hpp"

#include <cmath>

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

// The byte offset where nesting first goes deeper than kMaxJsonDepth, or npos. Scanned before
// parsing so that nothing later (copies, dumps, loaders' walks) recurses deeper than the limit.
size_t TooDeepAt(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

}  // namespace

std::string CheckJsonDepth(const std::string& text) {
  const size_t at = TooDeepAt(text);
  if (at == std::string::npos) return {};
  return LineAndColumn(text, at) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

bool ParseJson(const std::string& text, Json& out, std::string& error) {
  if (error = CheckJsonDepth(text); !error.empty()) return false;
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
