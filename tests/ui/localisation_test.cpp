// The term table, the language manager and bound labels, over small tables.
#include <gtest/gtest.h>

#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "platform/core/content_error.hpp"
#include "platform/io/preferences.hpp"
#include "platform/services/term_table.hpp"
#include "platform/ui/widgets.hpp"
#include "support/test_world.hpp"
#include "ui/binding_labels.hpp"
#include "ui/i18n_extension.hpp"
#include "ui/i18n_text.hpp"
#include "ui/language_manager.hpp"
#include "ui/set_language.hpp"

namespace {

// Cells are separated by tabs, and the doubled backslashes reach the parser as escapes of its own.
// The Lines row holds one case per language: a line break, a tab, a single backslash and, for
// VIETNAMESE, an empty cell. Echo repeats a parameter so that replacing only the first one would
// show.
constexpr const char* kTable =
    "# a comment line\n"
    "Key\tENGLISH\tFRENCH\tJAPANESE\tVIETNAMESE\n"
    "Hello\tHello\tBonjour\tこんにちは\tXin chào\n"
    "Echo\t{[name]} and {[name]} and {[other]}\tx\tx\tx\n"
    "Lines\tone\\ntwo\tun\\tdeux\t\\\\\t\n";

class Localisation : public ::testing::Test {
 protected:
  void SetUp() override {
    wm::Preferences::Install(&prefs);
    table().LoadText(kTable, "test.tsv");
  }
  // Clears the static pointer before the store it points to is destroyed.
  ~Localisation() override { wm::Preferences::Install(nullptr); }
  wm::TermTable& table() { return w->GetSystem<wm::TermTable>(); }
  wm::Label& MakeLabel(const std::string& name) { return w.Create(name).AddComponent<wm::Label>(); }

  // Declared ahead of the world so that it is destroyed after it.
  wm::PreferenceStore prefs{""};
  wm::test::TestWorld w;
};

TEST_F(Localisation, TableCellsUnescapeAndEmptyCellsCountAsMissing) {
  // Without a language, Find uses the current one, which is ENGLISH at the start.
  EXPECT_EQ(*table().Find("Lines"), "one\ntwo");
  EXPECT_EQ(*table().Find("Lines", "FRENCH"), "un\tdeux");
  EXPECT_EQ(*table().Find("Lines", "JAPANESE"), "\\");
  EXPECT_EQ(table().Find("Lines", "VIETNAMESE"), nullptr);
  EXPECT_EQ(LanguageManager::Instance().GetResourceByKey("Hello"), "Hello");
  I18nManager::ChangeLanguage("VIETNAMESE");
  EXPECT_EQ(LanguageManager::Instance().GetResourceByKey("Hello"), "Xin chào");
  wm::LogCapture log;
  // The empty VIETNAMESE cell is not filled from another language: the key itself comes back and
  // the log says so.
  EXPECT_EQ(LanguageManager::Instance().GetResourceByKey("Lines"), "Lines");
  EXPECT_TRUE(log.Contains("Term not Existed : Lines"));
}

TEST_F(Localisation, MalformedTablesNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {Case{"Key\tENGLISH\nA\tone\tshifted\n", "bad.tsv:2: expected 2 tab-separated cells, found 3"},
                        Case{"\n# header next\nKey\tENGLISH\n\tlost\n", "bad.tsv:4: a row without a key"},
                        Case{"Key\tENGLISH\nA\tbad \\q escape\n", "bad.tsv:2: a bad escape in the ENGLISH cell"},
                        Case{"Key\n", "bad.tsv:1: the first line must be \"Key\""},
                        Case{"Hello\tBonjour\nA\tone\n", "bad.tsv:1: the first line must be \"Key\""},
                        Case{"Key\tENGLISH\tENGLISH\n", "bad.tsv:1: the language ENGLISH is named twice"},
                        Case{"Key\tENGLISH\nA\tcaf\xe9\n", "bad.tsv:2: byte 6 of the line is not UTF-8"},
                        Case{"Key\tENGLISH\nA\t\xed\xa0\x80 surrogate\n", "bad.tsv:2: byte 3 of the line is not UTF-8"},
                        Case{"Key\tENGLISH\nA\t\xc0\xaf overlong\n", "bad.tsv:2: byte 3 of the line is not UTF-8"},
                        Case{"# only a comment\n", "bad.tsv:2: no header line"}}) {
    // A world of its own for each case, so that nothing left by one failed load can affect the
    // next.
    wm::test::TestWorld fresh;
    try {
      fresh->GetSystem<wm::TermTable>().LoadText(c.text, "bad.tsv");
      // Reached only when LoadText did not throw.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const wm::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST_F(Localisation, ParametersReplaceEveryOccurrenceAndUnknownOnesStayWithAWarning) {
  wm::LogCapture log;
  // "other" is left out on purpose: its placeholder must stay in the text and be named in the log.
  I18nParams params{{"name", "Lily"}};
  EXPECT_EQ(I18nExtension::GetTextI18n("Echo", &params), "Lily and Lily and {[other]}");
  EXPECT_TRUE(log.Contains("'other'"));
  // Without parameters the text comes back as written; a missing term as itself.
  EXPECT_EQ(I18nExtension::GetTextI18n("Echo"), "{[name]} and {[name]} and {[other]}");
  EXPECT_EQ(I18nExtension::GetTextI18n("Nope", &params), "Nope");
}

TEST_F(Localisation, BoundLabelsFollowTheLanguageAndMissingTermsShowThemselves) {
  wm::Label& bound = MakeLabel("Bound");
  I18nExtension::SetTextI18n(&bound, "Hello");
  wm::Label& withParams = MakeLabel("WithParams");
  I18nParams params{{"name", "Mom"}, {"other", "you"}};
  I18nManager::SetLabelTerm(&withParams, "Echo", &params);
  wm::Label& missing = MakeLabel("Missing");
  // The old text shows that binding overwrites the label even when there is nothing to translate.
  missing.text = "old";
  wm::LogCapture log;
  I18nManager::SetLabelTerm(&missing, "NoSuchTerm");
  EXPECT_TRUE(log.Contains("Term not Existed : NoSuchTerm"));
  wm::Label& empty = MakeLabel("Empty");
  empty.text = "old";
  // Drops the message about NoSuchTerm, which would otherwise fail the check after the next call.
  log.Clear();
  // An empty term blanks the label and is not reported as missing.
  I18nManager::SetLabelTerm(&empty, "");
  EXPECT_FALSE(log.Contains("Term not Existed"));
  I18nManager::SetLabelTerm(nullptr, "Hello");  // nothing to bind

  EXPECT_EQ(bound.text, "Hello");
  EXPECT_EQ(withParams.text, "Mom and Mom and you");
  EXPECT_EQ(missing.text, "NoSuchTerm");
  EXPECT_EQ(empty.text, "");
  I18nManager::ChangeLanguage("JAPANESE");
  EXPECT_EQ(I18nManager::GetCurrentLanguage(), "JAPANESE");
  EXPECT_EQ(bound.text, "こんにちは");
  // The JAPANESE cell of Echo has no placeholders, so the parameters have nowhere to go.
  EXPECT_EQ(withParams.text, "x");
  EXPECT_EQ(missing.text, "NoSuchTerm");
  EXPECT_EQ(empty.text, "");
  // A label switched off is rewritten too, and one bound in data shows its term when enabled.
  bound.GetGameObject().SetActive(false);
  I18nManager::ChangeLanguage("FRENCH");
  EXPECT_EQ(bound.text, "Bonjour");
  // Created dormant so that the term can be set before the label is first enabled; Activate then
  // has to show it in the current language, FRENCH.
  wm::GameObject& late = w->CreateDormantObject("Late", nullptr, nullptr);
  auto& lateLabel = late.AddComponent<wm::Label>();
  lateLabel.term = "Hello";
  w->Activate(late);
  EXPECT_EQ(lateLabel.text, "Bonjour");
}

TEST_F(Localisation, I18nTextBindsItsKeyWithTheLastValueOfEachParameter) {
  wm::GameObject& o = w.Create("Caption");
  auto& label = o.AddComponent<wm::Label>();
  auto& text = o.AddComponent<I18nText>();
  text.key = "Echo";
  // "name" is given twice and the later "b" wins. The INT value is also passed as text and lands
  // in the caption as written.
  text.i18n_params = {{"name", "a", KVValueType::STRING}, {"other", "1", KVValueType::INT}, {"name", "b", KVValueType::STRING}};
  // The key and the parameters were set after the component was added, so the binding has to wait
  // for the frames run here.
  w.Step(2);
  EXPECT_EQ(label.text, "b and b and 1");
  text.key = "Absent";
  wm::GameObject& o2 = w.Create("Caption2");
  auto& label2 = o2.AddComponent<wm::Label>();
  o2.AddComponent<I18nText>().key = "Absent";
  w.Step(2);
  I18nManager::ChangeLanguage("FRENCH");
  EXPECT_EQ(label2.text, "Absent");
}

TEST_F(Localisation, StartupLanguageComesFromTheStoredChoiceElseTheDevice) {
  using K = PlayerPrefsKey;
  struct Case {
    const char* stored;  // null: none
    const char* device;
    const char* language;
    int idLanguage;  // -1: not written
  };
  // A stored language counts only if the table has it: KLINGON does not, so the device's "vi"
  // decides. "de" has no column and ends in ENGLISH.
  for (const Case& c : {Case{nullptr, "de", "ENGLISH", 0}, Case{nullptr, "fr", "FRENCH", -1},
                        Case{nullptr, "ja", "JAPANESE", -1}, Case{nullptr, "vi", "VIETNAMESE", 1},
                        Case{"JAPANESE", "fr", "JAPANESE", -1}, Case{"KLINGON", "vi", "VIETNAMESE", 1}}) {
    SCOPED_TRACE(c.device);
    prefs.DeleteAll();
    // A marker value: where the case says -1, the 7 must still be there afterwards. Only the
    // ENGLISH fallback and VIETNAMESE write an id, 0 and 1.
    Prefs::SetInt(K::ID_LANGUAGE, 7);
    if (c.stored) Prefs::SetString(K::CurrentLanguage, c.stored);
    EXPECT_EQ(LanguageManager::ApplyStartupLanguage(c.device), c.language);
    EXPECT_EQ(I18nManager::GetCurrentLanguage(), c.language);
    EXPECT_EQ(Prefs::GetInt(K::ID_LANGUAGE, -9), c.idLanguage == -1 ? 7 : c.idLanguage);
    // The device's choice is not stored.
    EXPECT_EQ(Prefs::GetString(K::CurrentLanguage), c.stored ? c.stored : "");
  }
}

TEST_F(Localisation, ChoosingALanguageStoresItAndAnUnknownOneOnlyItsId) {
  auto& choice = w.Create("Choice").AddComponent<SetLanguage>();
  int told = 0;
  wm::Subscriptions subs;
  subs.Add(SetLanguage::OnSetCurrentLanguage, [&] { ++told; });
  choice._Language = "VIETNAMESE";
  choice.ApplyLanguage(3);
  EXPECT_EQ(I18nManager::GetCurrentLanguage(), "VIETNAMESE");
  EXPECT_EQ(Prefs::GetString(PlayerPrefsKey::CurrentLanguage), "VIETNAMESE");
  EXPECT_EQ(told, 1);
  // No such column in the table. The id 9 is still stored, but the language, its preference and
  // the count of notifications stay as the first choice left them.
  choice._Language = "KLINGON";
  choice.ApplyLanguage(9);
  EXPECT_EQ(I18nManager::GetCurrentLanguage(), "VIETNAMESE");
  EXPECT_EQ(Prefs::GetString(PlayerPrefsKey::CurrentLanguage), "VIETNAMESE");
  EXPECT_EQ(Prefs::GetInt(PlayerPrefsKey::ID_LANGUAGE, 0), 9);
  EXPECT_EQ(told, 1);
}

TEST_F(Localisation, KeyAndButtonNamesFollowTheLanguageAndLettersStayAsPrinted) {
  // The small table has no names for keys, so the game's real ones are loaded.
  table().LoadFolder(std::string(WM_SOURCE_DIR) + "/assets/i18n");
  using wm::Key, wm::PadButton;
  struct Case { const char* language; Key key; PadButton button; const char* shown; };
  for (const Case& c : {Case{"ENGLISH", Key::LeftControl, PadButton::None, "Left Ctrl"},
                        Case{"ENGLISH", Key::Escape, PadButton::None, "Esc"},
                        Case{"FRENCH", Key::Escape, PadButton::None, "Échap"},
                        Case{"JAPANESE", Key::UpArrow, PadButton::None, "上"},
                        Case{"VIETNAMESE", Key::LeftControl, PadButton::None, "Ctrl trái"},
                        Case{"VIETNAMESE", Key::None, PadButton::Back, "Quay lại"},
                        Case{"FRENCH", Key::F, PadButton::None, "F"},
                        Case{"FRENCH", Key::None, PadButton::South, "A"}}) {
    table().SetCurrentLanguage(c.language);
    // Key::None marks a row that is about the pad button. F and A read the same in FRENCH because
    // single letters are shown as printed on the key or button.
    EXPECT_EQ(c.key != Key::None ? KeyLabel(c.key) : PadLabel(c.button), c.shown) << c.language;
  }
}

}  // namespace
