#pragma once
// JSON types of the game's files. Numbers of our files are 32-bit floats, so the
// written form uses a float number type: 0.1f is written "0.1", not
// "0.10000000149011612". Member order is kept where files are read by people.
#include <nlohmann/json.hpp>

#include <limits>
#include <string>

#include "platform/core/math.hpp"

namespace wm {

using Json = nlohmann::json;
using OrderedJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                         std::uint64_t, float>;

// Arrays and objects nested deeper than this are refused before parsing: our files nest a dozen
// levels, and every walk over a document (copies, dumps, loaders) recurses once per level.
inline constexpr int kMaxJsonDepth = 64;
inline constexpr double kMaxFloat = std::numeric_limits<float>::max();

// Parses `text`; on failure (syntax, a number too large for a double, nesting deeper than
// kMaxJsonDepth, a key given twice in one object) returns false and a message, with line and
// column where known.
bool ParseJson(const std::string& text, Json& out, std::string& error);
// Empty when `text` nests at most kMaxJsonDepth levels and gives no key twice in one object;
// otherwise where it first does. For readers that parse into their own JSON type (ParseJson
// checks this itself).
std::string CheckJsonShape(const std::string& text);

// [x, y, z] or {"x":..,"y":..,"z":..} of finite 32-bit floats; false when neither.
bool ReadVec3(const Json& j, Vec3& out);
Json WriteVec3(Vec3 v);

}  // namespace wm
