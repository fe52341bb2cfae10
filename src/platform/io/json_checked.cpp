/*
 * Turns content JSON into checked C++ values and throws ContentError at the first thing that is
 * wrong. Text enters through ReadContentFile, ReadAssetText or ParseContent, and the parsed
 * document is then narrowed by the Require, Find and As functions, which report through the
 * JsonPlace they are given. Callers extend that place as they descend, since it is not derived
 * from the value. The references and pointers handed back point into the caller's document, which
 * must outlive them.
 */
#include "platform/io/json_checked.hpp"

#include <cmath>

#include "platform/core/content_error.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/file_io.hpp"

namespace wm {
namespace {

constexpr size_t kShownValueLength = 40;  // longer values are cut in messages

}  // namespace

// Returns a new place and leaves this one unchanged, so one place can serve many members. From an
// empty path, Member("rows").Index(3).Member("name") gives "rows"[3], "name": the comma appears
// only when something precedes it.
JsonPlace JsonPlace::Member(std::string_view key) const {
  return {file, (path.empty() ? "" : path + ", ") + "\"" + std::string(key) + "\""};
}

JsonPlace JsonPlace::Index(size_t i) const { return {file, path + "[" + std::to_string(i) + "]"}; }

void JsonPlace::Fail(const std::string& what) const {
  throw ContentError(file + (path.empty() ? "" : ": " + path) + ": " + what);
}

std::string DescribeJson(const Json& j) {
  switch (j.type()) {
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list of " + std::to_string(j.size());
    case Json::value_t::null: return "null";
    default: break;
  }
  // Only scalars get this far, so a large object or list is never written out just for a message.
  // A string's opening quote counts towards the 40.
  std::string shown = j.dump();
  if (shown.size() > kShownValueLength) shown = shown.substr(0, kShownValueLength) + "...";
  const char* kind = j.is_string() ? "a string " : j.is_boolean() ? "" : "the number ";
  return kind + shown;
}

Json ParseContent(const std::string& text, const std::string& file) {
  Json doc;
  std::string error;
  if (!ParseJson(text, doc, error)) throw ContentError(file + ": " + error);
  return doc;
}

Json ReadContentFile(const std::string& file) {
  std::string why;
  auto text = ReadTextFile(file, &why, kMaxContentFileBytes);
  if (!text) throw ContentError(file + ": " + (why.empty() ? "no such file" : why));
  return ParseContent(*text, file);
}

std::optional<std::string> ReadAssetText(const std::string& file, bool mayBeMissing, const std::string& folder) {
  if (std::string why = CheckInsideFolder(folder.empty() ? AssetFolder::Path() : folder, file); !why.empty())
    throw ContentError(file + ": " + why);
  std::string why;
  auto text = ReadTextFile(file, &why, kMaxContentFileBytes);
  // No text and an empty `why` means the file does not exist. That is the one case that can return
  // nullopt; a file that is too large or unreadable throws even with mayBeMissing.
  if (!text && (!why.empty() || !mayBeMissing)) throw ContentError(file + ": " + (why.empty() ? "no such file" : why));
  return text;
}

const Json& RequireObject(const Json& j, const JsonPlace& at) {
  if (!j.is_object()) at.Fail("expected an object, found " + DescribeJson(j));
  return j;
}

const Json& RequireArray(const Json& j, const JsonPlace& at) {
  if (!j.is_array()) at.Fail("expected a list, found " + DescribeJson(j));
  return j;
}

// A member whose value is JSON null still gives a non-null pointer, so a null result means absent
// and nothing else.
const Json* FindMember(const Json& obj, std::string_view key, const JsonPlace& at) {
  RequireObject(obj, at);
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

const Json& RequireMember(const Json& obj, std::string_view key, const JsonPlace& at) {
  const Json* m = FindMember(obj, key, at);
  if (!m) at.Fail("\"" + std::string(key) + "\" is missing");
  return *m;
}

void CheckMembers(const Json& obj, std::initializer_list<std::string_view> known, const JsonPlace& at) {
  RequireObject(obj, at);
  for (auto& [key, value] : obj.items()) {
    bool found = false;
    for (std::string_view k : known) found = found || k == key;
    if (!found) at.Fail("unknown member '" + key + "'");
  }
}

std::string AsString(const Json& j, const JsonPlace& at) {
  if (!j.is_string()) at.Fail("expected a string, found " + DescribeJson(j));
  return j.get<std::string>();
}

bool AsBool(const Json& j, const JsonPlace& at) {
  if (!j.is_boolean()) at.Fail("expected true or false, found " + DescribeJson(j));
  return j.get<bool>();
}

int64_t AsInt(const Json& j, const JsonPlace& at, int64_t min, int64_t max) {
  auto range = [&] { return " from " + std::to_string(min) + " to " + std::to_string(max); };
  // Must precede the signed read below: 18446744073709551615 would become -1 as an int64_t and
  // pass a range that includes -1.
  if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(max))
    at.Fail("expected an integer" + range() + ", found " + DescribeJson(j));
  if (!j.is_number_integer()) at.Fail("expected an integer, found " + DescribeJson(j));
  const int64_t v = j.get<int64_t>();
  if (v < min || v > max) at.Fail("expected an integer" + range() + ", found " + DescribeJson(j));
  return v;
}

double AsDouble(const Json& j, const JsonPlace& at, double min, double max) {
  if (!j.is_number()) at.Fail("expected a number, found " + DescribeJson(j));
  const double v = j.get<double>();
  if (!std::isfinite(v) || v < min || v > max)
    at.Fail("expected a number from " + Json(min).dump() + " to " + Json(max).dump() + ", found " + DescribeJson(j));
  return v;
}

float AsFloat(const Json& j, const JsonPlace& at, float min, float max) {
  // The range is checked as a double before narrowing, so 1e39 is reported instead of overflowing
  // in the cast.
  return static_cast<float>(AsDouble(j, at, min, max));
}

Vec3 AsVec3(const Json& j, const JsonPlace& at, float limit) {
  auto within = [&](const Json& n) {
    return n.is_number() && std::isfinite(n.get<double>()) && std::fabs(n.get<double>()) <= limit;
  };
  const std::string bound = limit < std::numeric_limits<float>::max() ? " within ±" + Json(limit).dump() : "";
  Vec3 v;
  // ReadVec3 goes first because it proves the shape; only then may the const `j` be indexed by
  // position or by "x", "y", "z". The limit holds for each component, not the length: with 10,
  // [10, -10, 0] passes and [10.5, 0, 0] fails.
  if (!ReadVec3(j, v) || !within(j.is_array() ? j[0] : j["x"]) || !within(j.is_array() ? j[1] : j["y"]) ||
      !within(j.is_array() ? j[2] : j["z"]))
    at.Fail("expected [x, y, z] of finite numbers" + bound + ", found " + DescribeJson(j));
  return v;
}

std::string CheckContentPath(std::string_view path) {
  if (path.empty()) return "the path is empty";
  if (path.front() == '/') return "the path is absolute";
  if (path.find('\\') != std::string_view::npos) return "the path holds a backslash";
  if (path.find('\0') != std::string_view::npos) return "the path holds a NUL character";
  size_t start = 0;
  // `<=` lets the loop see the empty part after a trailing slash: for "a/" the second pass starts
  // at 2, the size, and finds "". For "a/b" `start` goes 0, 2, 4 and the loop ends. Only a part
  // that is exactly ".." is refused, so "..a" passes.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty()) return "the path has an empty part";
    if (part == "..") return "the path leaves its folder through '..'";
    start = end + 1;
  }
  return {};
}

}  // namespace wm
