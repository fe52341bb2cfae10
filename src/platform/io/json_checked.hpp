#pragma once
// Checked reads of content JSON: scenes, prefabs, configuration assets, save files, tables. A check
// that fails throws ContentError naming the file, the place in it and what is wrong ("found a
// string"), so a loader built on these never aborts, overflows or runs on half a file.
//
//   Json doc = ReadContentFile(file);                  // missing, unreadable, malformed, too deep
//   JsonPlace at{file, ""};
//   const Json& top = RequireObject(doc, at);
//   std::string name = AsString(RequireMember(top, "name", at), at.Member("name"));
//   if (const Json* speed = FindMember(top, "speed", at))
//     s.speed = AsFloat(*speed, at.Member("speed"), 0, 100);   // finite, in range
//   const Json& rows = RequireArray(RequireMember(top, "rows", at), at.Member("rows"));
//   for (size_t i = 0; i < rows.size(); ++i) ReadRow(rows[i], at.Member("rows").Index(i));
//
// Documents read through ParseJson are at most kMaxJsonDepth deep, so a loader's recursion over
// one is bounded; a loader that recurses over its own structure still counts its depth.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/json.hpp"

namespace wm {

// Where a value sits, for messages: the file and a path inside it ("object 'House/Door'",
// "\"rows\"[3]"). Member and Index extend the path.
struct JsonPlace {
  std::string file;
  std::string path;

  JsonPlace Member(std::string_view key) const;
  JsonPlace Index(size_t i) const;
  // Throws ContentError "<file>: <path>: <what>".
  [[noreturn]] void Fail(const std::string& what) const;
};

// A short description of a value for messages: its type and, for a scalar, the value cut to a
// readable length ("a string \"abc\"", "an array").
std::string DescribeJson(const Json& j);

// No content file (scene, prefab, asset, table) may be larger: the largest shipped one is about
// 100 KB, and a file is read whole and parsed before anything in it is checked.
inline constexpr uint64_t kMaxContentFileBytes = 16ull << 20;

// The parsed file; ContentError when it is missing, unreadable, larger than kMaxContentFileBytes
// or malformed.
Json ReadContentFile(const std::string& file);
// The file's text; ContentError as ReadContentFile, and when the file lies outside `folder` (the
// assets folder when empty) by where it really leads (a link inside pointing out). Null when
// missing and `mayBeMissing`.
std::optional<std::string> ReadAssetText(const std::string& file, bool mayBeMissing = false, const std::string& folder = {});
Json ParseContent(const std::string& text, const std::string& file);

const Json& RequireObject(const Json& j, const JsonPlace& at);
const Json& RequireArray(const Json& j, const JsonPlace& at);
// `obj` must be an object; the member must be there.
const Json& RequireMember(const Json& obj, std::string_view key, const JsonPlace& at);
// `obj` must be an object; null when the member is absent.
const Json* FindMember(const Json& obj, std::string_view key, const JsonPlace& at);
// Every member of `obj` is one of `known`.
void CheckMembers(const Json& obj, std::initializer_list<std::string_view> known, const JsonPlace& at);

std::string AsString(const Json& j, const JsonPlace& at);
bool AsBool(const Json& j, const JsonPlace& at);
// Integers in [min, max]; a fraction or a value outside is an error, never wrapped.
int64_t AsInt(const Json& j, const JsonPlace& at, int64_t min = std::numeric_limits<int32_t>::min(),
              int64_t max = std::numeric_limits<int32_t>::max());
// Finite numbers in [min, max].
double AsDouble(const Json& j, const JsonPlace& at, double min = -std::numeric_limits<double>::max(),
                double max = std::numeric_limits<double>::max());
float AsFloat(const Json& j, const JsonPlace& at, float min = -std::numeric_limits<float>::max(),
              float max = std::numeric_limits<float>::max());
// [x, y, z] or {"x", "y", "z"}, each finite and within ±limit.
Vec3 AsVec3(const Json& j, const JsonPlace& at, float limit = std::numeric_limits<float>::max());

// Empty when `path` is a relative path that stays inside its folder (no "..", not absolute, no
// empty parts); otherwise why not. Content names files by such paths only.
std::string CheckContentPath(std::string_view path);

}  // namespace wm
