// Every term the game shows (from scenes, prefabs, assets and code) has a text in
// every language, and every placeholder a translation uses is given a value.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/io/data_folder.hpp"
#include "platform/services/term_table.hpp"
#include "support/test_world.hpp"

namespace fs = std::filesystem;

namespace {

// Both tests demand a text in each of these. A new language column is not checked until its name
// is added here.
const char* const kLanguages[] = {"ENGLISH", "FRENCH", "JAPANESE", "VIETNAMESE"};

// One place that shows a term. The tests name it in failures and compare its parameters with the
// placeholders in the translations.
struct Use {
  std::string where;
  std::set<std::string> params;  // placeholder values the user passes
};
using Uses = std::map<std::string, std::vector<Use>>;

// A file that cannot be opened gives an empty string, which parses as no JSON and matches no call.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Fields that hold a term, by the component or asset type that carries them ("" = any).
bool IsTermField(const std::string& type, const std::string& field) {
  static const std::set<std::string> anywhere = {"term", "helpText", "itemNameKey", "helpTerm"};
  if (anywhere.count(field)) return true;
  if (type == "SubData" && field == "textSub") return true;  // a controller's textSub is its label's object
  if (type == "I18nText" && field == "key") return true;
  // Hint texts are stored under common field names, so they count as terms only inside these
  // types. Elsewhere a title or description may be plain data.
  if ((type == "HintsData" || type == "HintsDatabase" || type == "Content") &&
      (field == "title" || field == "description" || field == "content"))
    return true;
  return false;
}

// Walks the JSON depth first. An object without a type of its own takes the one passed down by its
// parent, and `where` grows by each name met on the way: an I18nText inside an object named
// Caption is reported as the file path followed by /Caption.
void Collect(const nlohmann::json& j, const std::string& type, const std::string& where, Uses& uses) {
  if (j.is_array()) {
    for (const auto& e : j) Collect(e, type, where, uses);
    return;
  }
  if (!j.is_object()) return;
  std::string here = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : type;
  // The groups under Data are given their type here, since IsTermField would not know their fields
  // otherwise. Returning at once keeps the general walk below from visiting them a second time.
  if (here == "HintsData" && j.contains("Data")) {
    for (const auto& group : j["Data"]) Collect(group, "HintsDatabase", where, uses);
    return;
  }
  // There is no return here, because the group's own title and description still have to be read
  // below. The general walk skips the contents field, so these entries are not collected twice.
  if (here == "HintsDatabase" && j.contains("contents")) {
    for (const auto& c : j["contents"]) Collect(c, "Content", where, uses);
  }
  std::string at = j.contains("name") && j["name"].is_string() ? where + "/" + j["name"].get<std::string>() : where;
  for (const auto& [field, value] : j.items()) {
    if (value.is_string() && IsTermField(here, field) && !value.get<std::string>().empty()) {
      Use use{at, {}};
      // Only I18nText lists its parameters in the data. Any other use found in an asset passes
      // none, so a placeholder in its text will be reported.
      if (here == "I18nText" && j.contains("i18n_params"))
        for (const auto& p : j["i18n_params"]) use.params.insert(p.value("key", ""));
      // Uses of the same term are all kept, because each one has to supply the placeholders by
      // itself.
      uses[value.get<std::string>()].push_back(use);
    } else if (value.is_structured() && field != "contents") {
      Collect(value, here, at, uses);
    }
  }
}

Uses CollectAll() {
  Uses uses;
  const fs::path root = fs::path(WM_SOURCE_DIR);
  for (const auto& e : fs::recursive_directory_iterator(root / "assets")) {
    if (e.path().extension() != ".json") continue;
    // With exceptions turned off, text that is not valid JSON comes back as a discarded value, and
    // the file is skipped.
    nlohmann::json j = nlohmann::json::parse(ReadAll(e.path()), nullptr, false);
    if (!j.is_discarded()) Collect(j, "", fs::relative(e.path(), root).string(), uses);
  }
  // Terms named in code: the first string argument of the lookups and help texts.
  static const std::regex call(
      R"((GetResourceByKey|ShowHelpTextProcess|GetTextI18n|ShowHelpText)\(\s*"([^"]+)\"|(ShowHelpToPlayer|SetTextI18n|SetLabelTerm)\([^;"]*"([^"]+)\")");
  for (const auto& e : fs::recursive_directory_iterator(root / "src")) {
    if (e.path().extension() != ".cpp" && e.path().extension() != ".hpp") continue;
    std::string text = ReadAll(e.path());
    for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) {
      // The pattern has two halves. Group 2 is the string right after the bracket, as in
      // GetTextI18n("Echo"). Group 4 is the first string after other arguments, as in
      // SetTextI18n(&label, "Hello"), and the search for it stops at a semicolon. Just one of them
      // matches, and a term held in a variable is not found.
      std::string term = (*m)[2].matched ? (*m)[2].str() : (*m)[4].str();
      // Uses in code are recorded without parameters, so a term named there must have no
      // placeholders in any language.
      uses[term].push_back({fs::relative(e.path(), root).string(), {}});
    }
  }
  return uses;
}

TEST(TermCoverage, EveryTermInUseHasATextInEveryLanguageAndItsParameters) {
  wm::test::TestWorld w;
  wm::TermTable& table = w->GetSystem<wm::TermTable>();
  table.LoadFolder(std::string(WM_SOURCE_DIR) + "/assets/i18n");
  Uses uses = CollectAll();
  // An empty scan would let every loop below pass without checking anything. The test stops here
  // unless more than 20 terms were found.
  ASSERT_GT(uses.size(), 20u) << "the scan found too few terms to be looking in the right places";
  for (const auto& [term, list] : uses) {
    for (const char* language : kLanguages) {
      const std::string* text = table.Find(term, language);
      EXPECT_NE(text, nullptr) << "\"" << term << "\" has no " << language << " text (used in " << list.front().where << ")";
      // The missing text is already recorded as a failure. Going on to the next language lets one
      // run list every gap.
      if (!text) continue;
      // Placeholders are taken from each translation separately, since one language may use a
      // value that another leaves out. Every use of the term must then pass each of them.
      for (const std::string& name : wm::TermTable::Placeholders(*text))
        for (const Use& use : list)
          EXPECT_TRUE(use.params.count(name)) << "\"" << term << "\" in " << language << " uses {[" << name
                                              << "]} but " << use.where << " passes no such parameter";
    }
  }
}

// Starts from the rows of the tables instead of the uses, so it also covers terms that the scan
// cannot see, such as those whose names are put together at run time.
TEST(TermCoverage, EveryRowOfTheTablesIsWrittenInEveryLanguage) {
  wm::test::TestWorld w;
  wm::TermTable& table = w->GetSystem<wm::TermTable>();
  table.LoadFolder(std::string(WM_SOURCE_DIR) + "/assets/i18n");
  // Checked apart from the rows, so that a language with no column at all is named once in a clear
  // failure of its own.
  for (const char* language : kLanguages) EXPECT_TRUE(table.HasLanguage(language)) << language;
  for (const std::string& term : table.Terms())
    for (const char* language : kLanguages) EXPECT_NE(table.Find(term, language), nullptr) << term << " " << language;
}

}  // namespace
