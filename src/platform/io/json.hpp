#pragma once
// JSON types of the game's files. Numbers of our files are 32-bit floats, so the
// written form uses a float number type: 0.1f is written "0.1", not
// "0.10000000149011612". Member order is kept where files are read by people.
#include <nlohmann/json.hpp>

#include <string>

#include "platform/core/math.hpp"

namespace wm {

using Json = nlohmann::json;
using OrderedJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                         std::uint64_t, float>;

// Parses `text`; on failure returns false and a message with line and column.
bool ParseJson(const std::string& text, Json& out, std::string& error);

// [x, y, z] or {"x":..,"y":..,"z":..}; false when neither.
bool ReadVec3(const Json& j, Vec3& out);
Json WriteVec3(Vec3 v);

}  // namespace wm
