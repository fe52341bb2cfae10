/*
 * Turns a save document into indented JSON text and back. Writing goes from document to record to
 * value, appending to one string, with `depth` carrying the indentation. Reading first checks the
 * text's shape, then parses it and converts each field by its JSON kind. Text that is unusable as
 * a whole fails the read, while a bad member is only marked broken so that the others stay
 * readable.
 */
#include "save/save_json.hpp"

#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/io/json.hpp"
#include "save/save_value_text.hpp"

namespace {

// --- writing ---------------------------------------------------------------

constexpr int kIndent = 2;

// Starts a new line at the given level: depth 2 gives four spaces.
void Newline(std::string& out, int depth) {
  out += '\n';
  out.append(static_cast<size_t>(depth * kIndent), ' ');
}

// Length of the valid UTF-8 sequence at s[i], or 0.
size_t Utf8Length(std::string_view s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  size_t n;
  uint32_t cp;
  if (c < 0x80) return 1;
  // The lead byte tells the length and holds the top bits. For C3 A9, n is 2 and cp starts at 3;
  // the second byte adds 0x29, giving 0xE9.
  if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07;
  else return 0;
  // A sequence cut off by the end of the text is invalid, and the loop below must not read past
  // it.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // The smallest code point for each length, indexed by n. It rejects needlessly long forms: C0 80
  // decodes to 0, below 0x80. Surrogates and values above 0x10FFFF are rejected as well.
  static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// Escapes as the JSON writer does; bytes that are not UTF-8 become U+FFFD.
void AppendString(std::string& out, std::string_view s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    // Each `continue` goes on with the outer loop, so an escaped character never reaches the tests
    // below the switch.
    switch (c) {
      case '"': out += "\\\""; ++i; continue;
      case '\\': out += "\\\\"; ++i; continue;
      case '\b': out += "\\b"; ++i; continue;
      case '\f': out += "\\f"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      default: break;
    }
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
      ++i;
    } else if (size_t n = Utf8Length(s, i)) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      // Only one byte is skipped, so decoding resumes at the very next one: C3 followed by "A"
      // gives U+FFFD and then "A".
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  out += '"';
}

void AppendInt(std::string& out, int32_t v) {
  // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of room.
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

// Declared ahead because lists and values write each other.
void AppendValue(std::string& out, const SaveValue& value, int depth);

// `depth` is the level of the line holding the opening brace; the parts go one level deeper and
// the closing brace returns to it. Lists and records follow the same rule.
void AppendVec3(std::string& out, const wm::Vec3& v, int depth) {
  out += '{';
  const std::pair<const char*, float> parts[] = {{"\"x\": ", v.x}, {"\"y\": ", v.y}, {"\"z\": ", v.z}};
  for (size_t i = 0; i < 3; ++i) {
    if (i) out += ',';
    Newline(out, depth + 1);
    out += parts[i].first;
    AppendFloat(out, parts[i].second);
  }
  Newline(out, depth);
  out += '}';
}

void AppendList(std::string& out, const SaveList& list, int depth) {
  if (list.empty()) {
    out += "[]";
    return;
  }
  out += '[';
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    Newline(out, depth + 1);
    AppendValue(out, list[i], depth + 1);
  }
  Newline(out, depth);
  out += ']';
}

void AppendValue(std::string& out, const SaveValue& value, int depth) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // An enumeration is written as a bare integer, so its type is lost in the file and it
        // reads back as an int32. The last branch takes lists, so a new kind of value needs a
        // branch of its own before it.
        if constexpr (std::is_same_v<T, int32_t>) AppendInt(out, v);
        else if constexpr (std::is_same_v<T, SaveEnum>) AppendInt(out, v.value);
        else if constexpr (std::is_same_v<T, float>) AppendFloat(out, v);
        else if constexpr (std::is_same_v<T, bool>) out += v ? "true" : "false";
        else if constexpr (std::is_same_v<T, wm::Vec3>) AppendVec3(out, v, depth);
        else if constexpr (std::is_same_v<T, SaveDateTime>) AppendString(out, FormatDateTime(v));
        else AppendList(out, v, depth);
      },
      value.Get());
}

void AppendRecord(std::string& out, const SaveRecord& record, int depth) {
  if (record.Empty()) {
    out += "{}";
    return;
  }
  out += '{';
  bool first = true;
  for (const auto& [name, value] : record.Fields()) {
    if (!first) out += ',';
    first = false;
    Newline(out, depth + 1);
    AppendString(out, name);
    out += ": ";
    AppendValue(out, value, depth + 1);
  }
  Newline(out, depth);
  out += '}';
}

// --- reading ---------------------------------------------------------------

using Doc = wm::OrderedJson;

const char* KindName(const Doc& j) {
  switch (j.type()) {
    case Doc::value_t::null: return "null";
    case Doc::value_t::boolean: return "a boolean";
    case Doc::value_t::string: return "a text";
    case Doc::value_t::array: return "a list";
    case Doc::value_t::object: return "an object";
    default: return "a number";
  }
}

// Stands for `null` in a number's place, both for a plain field and for a part of a vector.
constexpr float kNoNumber = std::numeric_limits<float>::quiet_NaN();

// Whole numbers are accepted too, so a vector part written as 3 reads as 3.0f. On any other kind
// `out` is left unchanged.
bool ToFloat(const Doc& j, float& out) {
  if (j.is_null()) out = kNoNumber;  // a float that was not finite
  else if (j.is_number()) out = j.get<float>();
  else return false;
  return true;
}

// Converts one field by its JSON kind alone, as the file does not say what type the field had. On
// failure it returns false with the reason in `error`.
bool ToValue(const Doc& j, SaveValue& out, std::string& error) {
  switch (j.type()) {
    case Doc::value_t::number_integer: {
      int64_t v = j.get<int64_t>();
      // 5 stays an integer, while -3000000000 does not fit 32 bits and becomes a float, which may
      // round it.
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        out = SaveValue(static_cast<int32_t>(v));
      else
        out = SaveValue(static_cast<float>(v));
      return true;
    }
    case Doc::value_t::number_unsigned: {
      uint64_t v = j.get<uint64_t>();
      if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) out = SaveValue(static_cast<int32_t>(v));
      else out = SaveValue(static_cast<float>(v));
      return true;
    }
    case Doc::value_t::number_float: out = SaveValue(j.get<float>()); return true;
    case Doc::value_t::null: out = SaveValue(kNoNumber); return true;
    case Doc::value_t::boolean: out = SaveValue(j.get<bool>()); return true;
    case Doc::value_t::string: {
      const auto& text = j.get_ref<const std::string&>();
      auto time = ParseDateTime(text);
      // A date-time is the only value written as text, so other text makes the field unusable.
      if (!time) {
        error = "the text \"" + text + "\" is not an ISO 8601 date-time";
        return false;
      }
      out = SaveValue(*time);
      return true;
    }
    case Doc::value_t::object: {
      wm::Vec3 v;
      // The size test rejects extra members and the name tests reject wrong ones, so only exactly
      // x, y and z pass.
      if (j.size() != 3 || !j.contains("x") || !j.contains("y") || !j.contains("z") || !ToFloat(j["x"], v.x) ||
          !ToFloat(j["y"], v.y) || !ToFloat(j["z"], v.z)) {
        error = "an object that is not a 3-vector {\"x\", \"y\", \"z\"}";
        return false;
      }
      out = SaveValue(v);
      return true;
    }
    case Doc::value_t::array: {
      SaveList list;
      list.reserve(j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        SaveValue element;
        if (!ToValue(j[i], element, error)) {
          // Each level of nesting adds its position in front, counted from 0: "item 2: item 0:
          // ..." is the first element of the third.
          error = "item " + std::to_string(i) + ": " + error;
          return false;
        }
        list.push_back(std::move(element));
      }
      out = SaveValue(std::move(list));
      return true;
    }
    default: error = "a value no record field can hold"; return false;
  }
}

}  // namespace

std::string WriteSaveJson(const SaveDocument& document) {
  std::string out;
  // Only a starting size, 64 bytes plus 160 per member, to save reallocations; the string still
  // grows when a save needs more.
  out.reserve(64 + document.Size() * 160);
  if (document.Empty()) return "{}";
  out += '{';
  bool first = true;
  for (const SaveDocument::Member& m : document.Members()) {
    if (!first) out += ',';
    first = false;
    Newline(out, 1);
    AppendString(out, m.key);
    out += ": ";
    if (m.record) AppendRecord(out, *m.record, 1);
    else out += "null";
  }
  out += "\n}";
  return out;
}

bool ReadSaveJson(const std::string& text, SaveDocument& out, std::string& error) {
  Doc doc;
  // Must run before the parse, whose result `ToValue` walks by recursion. The assignment also
  // clears any earlier error, so `error` is empty when the read succeeds.
  if (error = wm::CheckJsonShape(text); !error.empty()) return false;  // the reads below recurse
  try {
    doc = Doc::parse(text);
  } catch (const Doc::parse_error& e) {
    error = e.what();  // names the line and column
    return false;
  } catch (const Doc::exception& e) {
    error = e.what();  // a number too large for the file's 32-bit floats
    return false;
  }
  if (!doc.is_object()) {
    error = std::string("the top level is ") + KindName(doc) + ", not an object";
    return false;
  }
  // Emptied only once the top level is known to be an object, so a failed read leaves `out` as it
  // was.
  out.Clear();
  out.Reserve(doc.size());
  for (auto& [key, member] : doc.items()) {
    if (member.is_null()) {
      out.Add(key, std::nullopt);
      continue;
    }
    if (!member.is_object()) {
      // Worded to follow the record's name in the message that `LoadGameDataByKey` throws: the
      // record "key" is a list, not an object.
      out.AddBroken(key, std::string("is ") + KindName(member) + ", not an object");
      continue;
    }
    SaveRecord record;
    std::string why;
    bool ok = true;
    for (auto& [name, field] : member.items()) {
      SaveValue value;
      if (!ToValue(field, value, why)) {
        // One bad field spoils the whole record: if the fourth field fails, the three already read
        // are discarded with it.
        out.AddBroken(key, "field \"" + name + "\": " + why);
        ok = false;
        break;
      }
      record.Set(name, std::move(value));
    }
    if (ok) out.Add(key, std::move(record));
  }
  return true;
}
