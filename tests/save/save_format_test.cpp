// The save file's text, byte for byte: value forms, member order, escaping, and
// what reading gives back (including what it refuses).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "core/game_mode_enum.hpp"
#include "platform/core/log.hpp"
#include "save/save_json.hpp"
#include "save/save_value_text.hpp"

namespace {

using std::chrono::seconds;

// Counts from the epoch in whole seconds plus ticks of 100 ns, the finest step the save text
// keeps. At(1714572453, 1234567) adds 123,456,700 ns, the fraction .1234567.
SaveDateTime At(int64_t unixSeconds, int64_t hundredNanos = 0) {
  return SaveDateTime{} + seconds(unixSeconds) + std::chrono::nanoseconds(hundredNanos * 100);
}

// Sets the local time zone for one test (POSIX rules: "ICT-7" is UTC+7).
class LocalZone {
 public:
  // The old value is copied into m_old before setenv, because the pointer getenv returns may not
  // survive a change to the environment. tzset then makes the C library take up the new zone. Both
  // act on the whole process, so the object has to outlive every conversion that relies on the
  // zone.
  explicit LocalZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) m_old = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~LocalZone() {
    // m_old stays empty when TZ was not set; the variable is then removed again, which brings back
    // the system's default zone, where an empty TZ would not.
    if (m_old.empty()) unsetenv("TZ");
    else setenv("TZ", m_old.c_str(), 1);
    tzset();
  }

 private:
  std::string m_old;
};

// Exposes the bit pattern so that floats can be compared exactly: with == the values 0.0f and
// -0.0f are equal, so a lost sign would go unnoticed. memcpy does this without breaking the
// aliasing rules.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

TEST(SaveFloatText, ShortestFormThatReadsBackAsTheSameFloat) {
  struct Case {
    float value;
    const char* text;
  };
  // Whole values keep a ".0", which tells them from integers in the file. FLT_TRUE_MIN is about
  // 1.4e-45, yet "1e-45" is enough: its neighbours are 0 and about 2.8e-45, so one digit already
  // picks it out. A third needs eight digits.
  const Case cases[] = {
      {5.0f, "5.0"},           {-0.0f, "-0.0"},     {0.0f, "0.0"},
      {0.1f, "0.1"},           {12.5f, "12.5"},     {-3.0f, "-3.0"},
      {1.56f, "1.56"},         {100.0f, "100.0"},   {16777216.0f, "16777216.0"},
      {FLT_TRUE_MIN, "1e-45"}, {FLT_MAX, "3.4028235e+38"}, {1e10f, "1e+10"},
      {FLT_MIN, "1.1754944e-38"}, {1.0f / 3.0f, "0.33333334"}, {7.9364486f, "7.9364486"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Checked in both directions: the writer gives exactly this text, and the C library reads the
    // text back to the same bits.
    EXPECT_EQ(FormatFloat(c.value), c.text);
    EXPECT_EQ(Bits(std::strtof(c.text, nullptr)), Bits(c.value));
  }
  // No JSON number for these: null, which reads back as a float that is not a number.
  EXPECT_EQ(FormatFloat(std::numeric_limits<float>::quiet_NaN()), "null");
  EXPECT_EQ(FormatFloat(std::numeric_limits<float>::infinity()), "null");
}

TEST(SaveDateTimeText, LocalOffsetEastAndWestAndTrimmedFraction) {
  const SaveDateTime when = At(1714572453, 1234567);  // 2024-05-01T14:07:33.1234567Z
  struct Case {
    const char* zone;
    SaveDateTime time;
    const char* text;
  };
  // One instant seen from several zones: 14:07:33 UTC is 21:07:33 at +07:00 and 09:07:33 at
  // -05:00, and +05:45 shows that the minutes of an offset count too. In the last case -1 s plus
  // 9,999,999 ticks is 100 ns before the epoch, so the seconds must round down to :59 with a
  // positive fraction; rounding toward zero would give second 0 and a negative fraction.
  const Case cases[] = {
      {"ICT-7", when, "2024-05-01T21:07:33.1234567+07:00"},
      {"EST5", when, "2024-05-01T09:07:33.1234567-05:00"},
      {"NPT-5:45", when, "2024-05-01T19:52:33.1234567+05:45"},
      {"UTC0", when, "2024-05-01T14:07:33.1234567+00:00"},
      {"UTC0", At(1714572453, 5000000), "2024-05-01T14:07:33.5+00:00"},
      {"UTC0", At(1714572453), "2024-05-01T14:07:33+00:00"},
      {"ICT-7", At(-1, 9999999), "1970-01-01T06:59:59.9999999+07:00"},  // before the epoch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.text);
    // Made anew in each pass, so the zone is put back before the next case sets its own.
    LocalZone zone(c.zone);
    EXPECT_EQ(FormatDateTime(c.time), c.text);
    EXPECT_EQ(ParseDateTime(c.text), c.time);
  }
  // Finer than 100 ns is dropped when written.
  LocalZone utc("UTC0");
  // 150 ns is one and a half ticks and is written as one: the rest is cut off, not rounded.
  EXPECT_EQ(FormatDateTime(At(1714572453) + std::chrono::nanoseconds(150)), "2024-05-01T14:07:33.0000001+00:00");
}

TEST(SaveDateTimeText, ReadsOtherOffsetFormsAndRefusesWhatIsNotADateTime) {
  // A zone away from UTC makes the text without an offset a real check: 09:07:33 local is 14:07:33
  // UTC only if the five hours are added.
  LocalZone zone("EST5");
  const SaveDateTime when = At(1714572453);
  EXPECT_EQ(ParseDateTime("2024-05-01T14:07:33Z"), when);
  EXPECT_EQ(ParseDateTime("2024-05-01T09:07:33"), when);  // no offset: local time
  // Nine digits are accepted but only seven count: .123456789 becomes 1234567 ticks, where
  // rounding would give 1234568.
  EXPECT_EQ(ParseDateTime("2024-05-01T14:07:33.123456789Z"), At(1714572453, 1234567));
  // Each text breaks one thing: a missing time, a space for the T, a day or an hour that does not
  // exist, a point without digits, a one-digit offset hour, or text after the end.
  for (const char* bad : {"", "2024-05-01", "2024-05-01 14:07:33Z", "2024-02-30T00:00:00Z", "2024-05-01T24:00:00Z",
                          "2024-05-01T14:07:33.Z", "2024-05-01T14:07:33+7:00", "2024-05-01T14:07:33Z junk",
                          "Lily's room",
                          // Beyond the clock's reach: the conversion overflowed (found by fuzzing).
                          "9999-05-01T14:07:33Z", "0001-01-01T00:00:00Z", "9999-12-31T23:59:59"})
    EXPECT_EQ(ParseDateTime(bad), std::nullopt) << bad;
  // The range check must not refuse too much: a signed 64-bit count of nanoseconds from 1970
  // reaches into the year 2262, so 2200 still fits.
  EXPECT_NE(ParseDateTime("2200-01-01T00:00:00Z"), std::nullopt);
}

// Sets the fields in the order listed, which is the order the expected text shows them in.
SaveRecord Rec(std::initializer_list<std::pair<const char*, SaveValue>> fields) {
  SaveRecord r;
  for (const auto& [name, value] : fields) r.Set(name, value);
  return r;
}

TEST(SaveFileText, EveryValueFormInDocumentOrder) {
  // TimeActive is written with the local offset, so the expected bytes hold only in a fixed zone.
  LocalZone zone("ICT-7");
  SaveDocument doc;
  doc.Add("GameManager", Rec({{"ScoreTime", 1.0f}}));
  doc.Add("Player", Rec({{"position", wm::Vec3{1, 2.5f, -3}}, {"state", GameModeEnum::Hard}, {"isHiding", false},
                         {"characterController", true}}));
  doc.Add("Values", Rec({{"negativeZero", -0.0f},
                         {"tiny", FLT_TRUE_MIN},
                         {"largest", FLT_MAX},
                         {"tenth", 0.1f},
                         {"count", int32_t{-7}},
                         {"TimeActive", At(1714572453, 1234567)},
                         {"empty", SaveList{}},
                         {"nested", SaveList{SaveList{1, 2}, SaveList{}, wm::Vec3{}}}}));
  // A member with no record is written as null, while the empty record on the next line is written
  // as {}; reading has to keep the two apart.
  doc.Add("QuestManager", std::nullopt);
  doc.Add("interactive", SaveRecord{});
  // A repeated key keeps the first place and takes the later record.
  doc.Add("GameManager", Rec({{"ScoreTime", 12.5f}, {"RequestGetLifePointCount", 3}}));

  const char* expected = R"({
  "GameManager": {
    "ScoreTime": 12.5,
    "RequestGetLifePointCount": 3
  },
  "Player": {
    "position": {
      "x": 1.0,
      "y": 2.5,
      "z": -3.0
    },
    "state": 3,
    "isHiding": false,
    "characterController": true
  },
  "Values": {
    "negativeZero": -0.0,
    "tiny": 1e-45,
    "largest": 3.4028235e+38,
    "tenth": 0.1,
    "count": -7,
    "TimeActive": "2024-05-01T21:07:33.1234567+07:00",
    "empty": [],
    "nested": [
      [
        1,
        2
      ],
      [],
      {
        "x": 0.0,
        "y": 0.0,
        "z": 0.0
      }
    ]
  },
  "QuestManager": null,
  "interactive": {}
})";
  const std::string text = WriteSaveJson(doc);
  EXPECT_EQ(text, expected);

  // Reading the text gives the same records back (enumerations as integers).
  SaveDocument back;
  std::string error;
  ASSERT_TRUE(ReadSaveJson(text, back, error)) << error;
  // Six Add calls leave five members, because GameManager was added twice.
  ASSERT_EQ(back.Size(), doc.Size());
  for (size_t i = 0; i < doc.Size(); ++i) EXPECT_EQ(back.Members()[i].key, doc.Members()[i].key);
  EXPECT_EQ(*back.Find("GameManager")->record, *doc.Find("GameManager")->record);
  EXPECT_EQ(back.Find("QuestManager")->record, std::nullopt);
  EXPECT_EQ(back.Find("interactive")->record, SaveRecord{});
  // Player is checked field by field: its state went in as an enumeration and comes back as the
  // integer 3, which GetEnum turns into Hard again.
  const SaveRecord& player = *back.Find("Player")->record;
  EXPECT_EQ(player.GetVec3("position"), (wm::Vec3{1, 2.5f, -3}));
  EXPECT_EQ(player.GetEnum<GameModeEnum>("state"), GameModeEnum::Hard);
  EXPECT_EQ(player.GetBool("characterController"), true);
  const SaveRecord& values = *back.Find("Values")->record;
  EXPECT_EQ(values, *doc.Find("Values")->record);
  // The comparison of whole records may not tell -0.0 from 0.0, so the sign is checked by itself.
  EXPECT_TRUE(std::signbit(*values.GetFloat("negativeZero")));
  EXPECT_EQ(WriteSaveJson(back), text);  // and writes the same bytes again
  EXPECT_EQ(WriteSaveJson(SaveDocument{}), "{}");
}

TEST(SaveFileText, KeysAreEscapedAsJsonAndStayFindable) {
  SaveDocument doc;
  // Mixes what JSON must escape (quotes, a backslash, control characters) with a two-byte UTF-8
  // letter that needs no escape.
  const std::string odd = "Door \"A\"\\1\n\t\x01 T\xC3\xBCr";
  doc.Add(odd, SaveRecord{});
  doc.Add("bad\xFFutf8", SaveRecord{});
  const std::string text = WriteSaveJson(doc);
  EXPECT_NE(text.find(R"("Door \"A\"\\1\n\t\u0001 T)" "\xC3\xBC" R"(r": {})"), std::string::npos) << text;
  EXPECT_NE(text.find("\"bad\xEF\xBF\xBDutf8\": {}"), std::string::npos) << text;  // U+FFFD for the stray byte
  SaveDocument back;
  std::string error;
  ASSERT_TRUE(ReadSaveJson(text, back, error)) << error;
  // Found by the original bytes, so reading has to undo each escape exactly.
  EXPECT_NE(back.Find(odd), nullptr);
}

TEST(SaveFileText, ReadingKeepsMembersThatAreNotRecordsAsErrorsOfTheirOwn) {
  const char* text = R"({
  "GameManager": {"ScoreTime": 5, "RequestGetLifePointCount": 2.0, "big": 3000000000, "gone": null},
  "Number": 3,
  "Text": "x",
  "List": [],
  "Nothing": null,
  "BadTime": {"TimeActive": "yesterday"},
  "BadVector": {"position": {"x": 1, "y": 2}},
  "BadListItem": {"items": [1, {"a": 1}]}
})";
  SaveDocument doc;
  std::string error;
  // The text is valid JSON with an object at the top, so reading succeeds as a whole; what is
  // wrong with one member is kept in that member's error and leaves the others readable.
  ASSERT_TRUE(ReadSaveJson(text, doc, error)) << error;
  const SaveRecord& gm = *doc.Find("GameManager")->record;
  EXPECT_EQ(gm.GetFloat("ScoreTime"), 5.0f);  // written as an integer, read as either
  EXPECT_EQ(gm.GetInt("ScoreTime"), 5);
  EXPECT_EQ(gm.GetInt("RequestGetLifePointCount"), 2);
  // 3000000000 is above 2147483647, the largest 32-bit integer.
  EXPECT_EQ(gm.GetFloat("big"), 3e9f);  // beyond 32 bits: a float
  // Counterpart of the writer, which puts null for a float that is not a number.
  EXPECT_TRUE(std::isnan(*gm.GetFloat("gone")));
  // A null member also has no record, but its empty error tells it from the broken members below.
  EXPECT_EQ(doc.Find("Nothing")->record, std::nullopt);
  EXPECT_TRUE(doc.Find("Nothing")->error.empty());
  struct Case {
    const char* key;
    const char* error;
  };
  // List items are counted from 0: in [1, {"a": 1}] the object is item 1. BadVector fails because
  // it has no z.
  for (Case c : {Case{"Number", "is a number, not an object"}, Case{"Text", "is a text, not an object"},
                 Case{"List", "is a list, not an object"},
                 Case{"BadTime", "field \"TimeActive\": the text \"yesterday\" is not an ISO 8601 date-time"},
                 Case{"BadVector", "field \"position\": an object that is not a 3-vector"},
                 Case{"BadListItem", "field \"items\": item 1: an object that is not a 3-vector"}}) {
    const SaveDocument::Member* m = doc.Find(c.key);
    ASSERT_NE(m, nullptr) << c.key;
    EXPECT_EQ(m->record, std::nullopt) << c.key;
    EXPECT_NE(m->error.find(c.error), std::string::npos) << c.key << ": " << m->error;
  }
}

// A field of the wrong type is not taken by a typed read (the scene's value stays) and is
// reported with the record's key and the field.
TEST(SaveFileText, AFieldOfTheWrongTypeIsReportedNotTaken) {
  SaveDocument doc;
  std::string error;
  ASSERT_TRUE(ReadSaveJson(R"({"Door_Study": {"isOpen": 5, "status": true, "where": 2, "when": 1.5, "items": 3,
                                "mode": "2024-05-01T21:07:33Z", "angle": [1]}})", doc, error)) << error;
  SaveRecord r = *doc.Find("Door_Study")->record;
  // The origin is the key that the log messages name, so it is set before the typed reads.
  r.SetOrigin("Door_Study");
  wm::LogCapture log;
  EXPECT_EQ(r.GetBool("isOpen"), std::nullopt);
  EXPECT_EQ(r.GetInt("status"), std::nullopt);
  EXPECT_EQ(r.GetVec3("where"), std::nullopt);
  EXPECT_EQ(r.GetDateTime("when"), std::nullopt);
  EXPECT_EQ(r.GetList("items"), nullptr);
  EXPECT_EQ(r.GetEnum<GameModeEnum>("mode"), std::nullopt);
  EXPECT_EQ(r.GetFloat("angle"), std::nullopt);
  EXPECT_EQ(r.GetInt("absent"), std::nullopt);  // no field: nothing to report
  // Seven reads met a field of another type and logged one message each; the eighth, for the
  // absent field, adds none.
  EXPECT_EQ(log.Count("Save record 'Door_Study': the field"), 7);
  EXPECT_TRUE(log.Contains("the field 'isOpen' does not hold true or false"));
  EXPECT_TRUE(log.Contains("the field 'status' does not hold a whole number"));
}

TEST(SaveFileText, TextThatIsNotASaveIsRefusedWithItsPosition) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (Case c : {Case{"{\n  \"GameManager\": {\n    \"ScoreTime\": 12.5,\n", "line 4, column 1"},
                 Case{"", "line 1, column 1"}, Case{"{\"a\": tru}", "line 1, column 10"},
                 Case{"[1, 2]", "the top level is a list, not an object"},
                 // Found by fuzzing: these threw out of the reader or overflowed its stack.
                 Case{"{\"Values\": {\"tiny\": 1e39}}", "number overflow"},
                 Case{"{\"Values\": {\"n\": 1e999}}", "number overflow"},
                 // A key given twice: neither value is taken.
                 Case{"{\"Door\": {\"isOpen\": true, \"isOpen\": false}}", "the key \"isOpen\" is given twice"},
                 Case{"{\"Door\": {}, \"Door\": {\"isOpen\": true}}", "the key \"Door\" is given twice"},
                 Case{"{\"a\": {\"b\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}}",
                      "nested deeper than 64 levels"}}) {
    // A new document and error text for each case, so a message left by one cannot satisfy the
    // next.
    SaveDocument doc;
    std::string error;
    EXPECT_FALSE(ReadSaveJson(c.text, doc, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " → " << error;
  }
}

}  // namespace
