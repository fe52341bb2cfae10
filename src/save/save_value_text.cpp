/*
 * Turns floats and date-times into save file text, and date-time text back into instants.
 * FormatDateTime splits the instant into whole seconds and a fraction in 100 ns ticks, then moves
 * the seconds by the local offset to get the wall time. ParseDateTime walks the text with one
 * position that the helpers advance, then undoes that move. Both keep the fraction at zero or
 * more, also for times before 1970.
 */
#include "save/save_value_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;  // 100 ns, the file's finest unit
constexpr int64_t kTicksPerSecond = 10'000'000;

// Rounds toward negative infinity, where plain division rounds toward zero: -5 ticks give second
// -1, which leaves a fraction of 9999995 rather than a negative one.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Pads with zeros on the left up to `width`; a longer number is written whole.
void AppendDigits(std::string& out, int64_t value, int width) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  for (int n = static_cast<int>(end - buf); n < width; ++n) out += '0';
  out.append(buf, end);
}

// The local offset at `secs` since the epoch, in whole minutes.
int LocalOffsetMinutes(int64_t secs) {
  std::time_t t = static_cast<std::time_t>(secs);
  std::tm local{};
  // When the local time cannot be found, the text is written as UTC with +00:00.
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

// Reads exactly `n` digits at `pos`.
bool ReadDigits(std::string_view s, size_t& pos, int n, int& out) {
  if (pos + n > s.size()) return false;
  out = 0;
  for (int i = 0; i < n; ++i) {
    char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  // `pos` moves only on success, though `out` may already hold part of a number after a failure.
  pos += n;
  return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

void AppendFloat(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string_view text(buf, static_cast<size_t>(end - buf));
  out += text;
  // A text with neither point nor exponent would look like an integer.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

std::string FormatFloat(float value) {
  std::string s;
  AppendFloat(s, value);
  return s;
}

std::string FormatDateTime(SaveDateTime time) {
  int64_t ticks = std::chrono::floor<Ticks>(time.time_since_epoch()).count();
  int64_t secs = FloorDiv(ticks, kTicksPerSecond);
  int64_t fraction = ticks - secs * kTicksPerSecond;
  // The wall time is the instant moved by the written offset, so text and
  // instant agree even where the zone's offset has seconds in it.
  int offset = LocalOffsetMinutes(secs);
  std::time_t wall = static_cast<std::time_t>(secs + int64_t{offset} * 60);
  std::tm tm{};
  gmtime_r(&wall, &tm);

  std::string out;
  out.reserve(33);
  AppendDigits(out, tm.tm_year + 1900, 4);
  out += '-';
  AppendDigits(out, tm.tm_mon + 1, 2);
  out += '-';
  AppendDigits(out, tm.tm_mday, 2);
  out += 'T';
  AppendDigits(out, tm.tm_hour, 2);
  out += ':';
  AppendDigits(out, tm.tm_min, 2);
  out += ':';
  AppendDigits(out, tm.tm_sec, 2);
  if (fraction != 0) {
    out += '.';
    std::string digits;
    // Padding to seven digits comes before trimming: 500 ticks become "0000500", then "00005".
    AppendDigits(digits, fraction, 7);
    digits.erase(digits.find_last_not_of('0') + 1);
    out += digits;
  }
  out += offset < 0 ? '-' : '+';
  // The sign is written apart from the hours, since an offset of -30 minutes has 0 whole hours and
  // would lose it.
  int magnitude = offset < 0 ? -offset : offset;
  AppendDigits(out, magnitude / 60, 2);
  out += ':';
  AppendDigits(out, magnitude % 60, 2);
  return out;
}

std::optional<SaveDateTime> ParseDateTime(std::string_view s) {
  size_t pos = 0;
  int year, month, day, hour, minute, second;
  if (!ReadDigits(s, pos, 4, year) || !Expect(s, pos, '-') || !ReadDigits(s, pos, 2, month) || !Expect(s, pos, '-') ||
      !ReadDigits(s, pos, 2, day) || !Expect(s, pos, 'T') || !ReadDigits(s, pos, 2, hour) || !Expect(s, pos, ':') ||
      !ReadDigits(s, pos, 2, minute) || !Expect(s, pos, ':') || !ReadDigits(s, pos, 2, second))
    return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                   std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

  int64_t fraction = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    int digits = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      // Digits past the seventh are counted but dropped; fewer than seven are scaled up below, so
      // ".12" becomes 1200000 ticks.
      if (digits < 7) fraction = fraction * 10 + (s[pos] - '0');
      ++digits;
      ++pos;
    }
    if (digits == 0) return std::nullopt;
    for (int i = digits; i < 7; ++i) fraction *= 10;
  }

  int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
  int64_t wallSecs = days * 86400 + hour * 3600 + minute * 60 + second;
  int64_t secs;
  if (pos < s.size() && s[pos] == 'Z') {
    ++pos;
    secs = wallSecs;
  } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    int sign = s[pos] == '-' ? -1 : 1;
    ++pos;
    int oh, om;
    if (!ReadDigits(s, pos, 2, oh) || !Expect(s, pos, ':') || !ReadDigits(s, pos, 2, om) || oh > 23 || om > 59)
      return std::nullopt;
    // The offset says how far local time is ahead of UTC, so it is taken off: 21:07:33+07:00 is
    // 14:07:33 UTC.
    secs = wallSecs - sign * (oh * 3600 + om * 60);
  } else {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 leaves it to mktime to find whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    secs = static_cast<int64_t>(std::mktime(&tm));
  }
  // Characters left over after the offset make the whole text invalid.
  if (pos != s.size()) return std::nullopt;
  // The clock's 64-bit count reaches only so far (nanoseconds: 1678 to 2261); beyond it the
  // conversion would overflow.
  constexpr int64_t kReach =
      std::chrono::duration_cast<std::chrono::seconds>(SaveDateTime::duration::max()).count() - 1;
  // The bound lies one second inside the clock's limit, so the fraction still fits.
  if (secs > kReach || secs < -kReach) return std::nullopt;
  return SaveDateTime(std::chrono::duration_cast<SaveDateTime::duration>(Ticks(secs * kTicksPerSecond + fraction)));
}
