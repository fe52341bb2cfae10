/*
 * Loads translation tables from tab-separated files and writes the current language's texts into
 * labels. The accessors load the default folder on first use, so any of them can throw
 * ContentError; LoadFolder and LoadText feed ParseTable, which merges each table into one shared
 * map of term, language and text. Refresh looks a label's term up with Find, fills placeholders
 * from the TermParams on the same game object and stores the result in the label. It runs when a
 * bound label is enabled, when a parameter is set and, for the labels of the world, when the
 * language changes.
 */
#include "platform/services/term_table.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/core/content_error.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/world.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/file_io.hpp"
#include "platform/io/json_checked.hpp"
#include "platform/io/utf8.hpp"
#include "platform/ui/widgets.hpp"

namespace wm {

WM_REGISTER_COMPONENT(TermParams) {}

namespace {

constexpr std::string_view kOpen = "{[", kClose = "]}";
constexpr std::string_view kKeyColumn = "Key";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // some editors start a UTF-8 file with it

// Bound labels rewrite themselves through their world's table when enabled.
const bool kLabelHook = [] {
  // The initializer runs for this assignment; the bool only gives it something to initialize. One
  // handler serves all worlds, so it finds the table through the label's own world.
  Label::onBoundLabelEnabled = [](Label& label) { label.GetWorld().GetSystem<TermTable>().Refresh(label); };
  return true;
}();

// Empty cells are kept, so positions still match the header: "a\t\tb" gives "a", "" and "b", and
// an empty line one empty cell. The views point into the caller's text.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return cells;
    start = tab + 1;
  }
}

// "\n", "\t" and "\\" inside a cell; false on any other escape.
bool Unescape(std::string_view cell, std::string& out) {
  out.clear();
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != '\\') {
      out += cell[i];
      continue;
    }
    // Steps onto the character after the backslash; a backslash that ends the cell has none and is
    // refused.
    if (++i == cell.size()) return false;
    switch (cell[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      default: return false;
    }
  }
  return true;
}

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
  throw ContentError(file + ":" + std::to_string(line) + ": " + what);
}

}  // namespace

TermTable::TermTable(World& world) : m_world(world) { (void)kLabelHook; }
TermTable::~TermTable() = default;

std::string TermTable::DefaultFolder() { return AssetFolder::Path() + "/i18n"; }

void TermTable::EnsureLoaded() {
  if (!m_loaded) LoadFolder(DefaultFolder());
}

void TermTable::LoadFolder(const std::string& folder) {
  // Set before the folder is checked, so a missing folder counts as loaded and later lookups do
  // not repeat the warning.
  m_loaded = true;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    Log::Warn("No term tables in {}: texts show their terms", folder);
    return;
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".tsv") files.push_back(entry.path().string());
  // Directory order is unspecified. Sorting fixes which file wins when two define the same cell
  // (the later one) and which language comes first.
  std::sort(files.begin(), files.end());
  try {
    for (const std::string& file : files) {
      ParseTable(*ReadAssetText(file, false, folder), file);
    }
  } catch (const ContentError&) {
    m_loaded = false;  // every later use reports it again, until the program stops on it
    throw;
  }
}

void TermTable::LoadText(std::string_view text, const std::string& fileName) {
  // Marks the table as loaded, so a later lookup does not bring in the default folder on top of
  // this text.
  m_loaded = true;
  ParseTable(text, fileName);
}

void TermTable::ParseTable(std::string_view text, const std::string& file) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  // The whole text is checked before it is cut. Tab and newline bytes never occur inside a
  // multi-byte UTF-8 character, so the splitting below cannot break one.
  if (size_t bad = FirstInvalidUtf8(text); bad != std::string_view::npos) {
    const size_t lineStart = text.rfind('\n', bad == 0 ? 0 : bad - 1);
    const size_t column = bad - (lineStart == std::string_view::npos || bad == 0 ? 0 : lineStart + 1) + 1;
    Fail(file, 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(bad), '\n')),
         "byte " + std::to_string(column) + " of the line is not UTF-8");
  }
  std::vector<std::string> columns;
  int lineNo = 0;
  size_t pos = 0;
  std::string cellText;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // One past the end stops the loop. Text ending in a newline yields one last empty line, which
    // is skipped.
    pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> cells = SplitTabs(line);
    // No columns yet means the header is still to come; blank lines and comments may precede it.
    if (columns.empty()) {
      if (cells.size() < 2 || cells[0] != kKeyColumn)
        Fail(file, lineNo, "the first line must be \"Key\" and at least one language, tab-separated");
      for (size_t i = 1; i < cells.size(); ++i) {
        if (cells[i].empty()) Fail(file, lineNo, "language " + std::to_string(i) + " has no name");
        if (std::find(columns.begin(), columns.end(), cells[i]) != columns.end())
          Fail(file, lineNo, "the language " + std::string(cells[i]) + " is named twice");
        columns.emplace_back(cells[i]);
        // Languages gather across tables in order of first appearance, each listed once, so
        // reading a table again adds no duplicates.
        if (std::find(m_languages.begin(), m_languages.end(), columns.back()) == m_languages.end())
          m_languages.push_back(columns.back());
      }
      // Only the first table picks the default, its first language; a language already chosen
      // survives further loads.
      if (m_current.empty()) m_current = m_languages.front();
      continue;
    }
    // A missing translation still needs its tab: under "Key\tEn\tFr" each row must have three
    // cells, even if the last is empty.
    if (cells.size() != columns.size() + 1)
      Fail(file, lineNo,
           "expected " + std::to_string(columns.size() + 1) + " tab-separated cells, found " + std::to_string(cells.size()));
    if (cells[0].empty()) Fail(file, lineNo, "a row without a key");
    // Rows merge by key. A table with only "Fr" adds to the "En" texts of an earlier one, while a
    // repeated language overwrites its cell, even with an empty text.
    auto& row = m_terms[std::string(cells[0])];
    for (size_t i = 0; i < columns.size(); ++i) {
      if (!Unescape(cells[i + 1], cellText)) Fail(file, lineNo, "a bad escape in the " + columns[i] + " cell");
      row[columns[i]] = cellText;
    }
  }
  if (columns.empty()) Fail(file, lineNo, "no header line naming the languages");
}

const std::vector<std::string>& TermTable::Languages() {
  EnsureLoaded();
  return m_languages;
}

bool TermTable::HasLanguage(const std::string& language) {
  EnsureLoaded();
  return std::find(m_languages.begin(), m_languages.end(), language) != m_languages.end();
}

const std::string& TermTable::CurrentLanguage() {
  EnsureLoaded();
  return m_current;
}

bool TermTable::SetCurrentLanguage(const std::string& language) {
  if (!HasLanguage(language)) return false;
  m_current = language;
  // Labels are rewritten before the event is raised, so its handlers already see the new texts.
  RefreshLabels();
  OnLanguageChanged.Raise();
  return true;
}

bool TermTable::HasTerm(const std::string& term) {
  EnsureLoaded();
  return m_terms.count(term) > 0;
}

std::vector<std::string> TermTable::Terms() {
  EnsureLoaded();
  std::vector<std::string> out;
  for (const auto& [term, row] : m_terms) out.push_back(term);
  return out;
}

// An empty cell counts as untranslated and gives null, so HasTerm can be true where this finds
// nothing. The pointer leads into the table; do not keep it across another load, which may
// overwrite the text.
const std::string* TermTable::Find(const std::string& term, const std::string& language) {
  EnsureLoaded();
  auto row = m_terms.find(term);
  if (row == m_terms.end()) return nullptr;
  auto cell = row->second.find(language.empty() ? m_current : language);
  if (cell == row->second.end() || cell->second.empty()) return nullptr;
  return &cell->second;
}

std::string TermTable::AllText() {
  EnsureLoaded();
  std::string all;
  for (const auto& [term, row] : m_terms)
    for (const auto& [language, text] : row) all += text;
  return all;
}

std::vector<std::string> TermTable::Placeholders(std::string_view text) {
  std::vector<std::string> names;
  size_t at = 0;
  // "{[HP]} of {[MAX]}" gives HP and MAX. Repeated names are listed again, and an opening mark
  // without a closing one ends the search.
  while ((at = text.find(kOpen, at)) != std::string_view::npos) {
    size_t close = text.find(kClose, at + kOpen.size());
    if (close == std::string_view::npos) break;
    names.emplace_back(text.substr(at + kOpen.size(), close - at - kOpen.size()));
    at = close + kClose.size();
  }
  return names;
}

std::string TermTable::ApplyParams(std::string text, const TermParamList& params) {
  for (const auto& [name, value] : params) {
    const std::string placeholder = std::string(kOpen) + name + std::string(kClose);
    // The search resumes behind the inserted value, so a value containing its own placeholder
    // cannot loop forever. Parameters later in the list do see it: with A = "{[B]}" before B =
    // "x", "{[A]}" becomes "x"; in the other order "{[B]}" stays and is logged.
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
      text.replace(at, placeholder.size(), value);
  }
  for (const std::string& left : Placeholders(text))
    Log::Warn("Translation parameter '{}' has no value in \"{}\"", left, text);
  return text;
}

void TermTable::Refresh(Label& label) {
  // A label without a term keeps the text it was given.
  if (label.term.empty()) return;
  const std::string* text = Find(label.term);
  if (!text) {
    label.text = label.term;
    return;
  }
  const TermParams* params = label.GetGameObject().GetComponent<TermParams>();
  // With no values set yet the raw text is shown, placeholders included, and no warning is logged.
  label.text = params && !params->values.empty() ? ApplyParams(*text, params->values) : *text;
}

void TermTable::RefreshLabels() {
  for (Label* label : m_world.FindObjectsOfType<Label>(true)) Refresh(*label);
}

void TermParams::Set(const std::string& name, const std::string& value, bool refresh) {
  auto it = std::find_if(values.begin(), values.end(), [&](const auto& p) { return p.first == name; });
  if (it == values.end()) values.emplace_back(name, value);
  else it->second = value;
  // To set several parameters, pass false for all but the last; otherwise each call rewrites the
  // label and logs the ones still missing.
  if (!refresh) return;
  if (Label* label = GetGameObject().GetComponent<Label>()) GetWorld().GetSystem<TermTable>().Refresh(*label);
}

}  // namespace wm
