#pragma once
// TermTable: the texts shown to the player, one translation per language, and
// the current language. Labels bound to a term (Label::term) show its
// translation and are rewritten when the language changes.
//
// Tables are tab-separated text files, every "*.tsv" of the table folder
// (default <assets>/i18n), read in name order:
//
//   Key<TAB>ENGLISH<TAB>FRENCH<TAB>...      first line: the languages, in column order
//   LifePoint<TAB>Life points<TAB>Points de vie<TAB>...
//
// Empty lines and lines starting with "#" are skipped; "\n" inside a cell is a
// line break, "\t" a tab and "\\" a backslash. A later file may add languages
// and terms; a term defined twice keeps the later text. A row with the wrong
// number of cells, an empty key or a bad escape is a ContentError naming the
// file and the line.
//
// Parameters: "{[name]}" inside a translation is replaced by the value of the
// parameter `name`. A placeholder without a value stays as written and is
// reported once per text with a warning.
//
// Limits and quirks:
// - The first language of the first file is the current language until one is chosen.
// - A term that is present but empty in a language counts as missing there.
// - Tables load on first use; a world without a table folder has no terms (every
//   lookup returns null, every bound label shows its term).
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine_system.hpp"
#include "platform/core/signal.hpp"

namespace wm {

class World;
class Label;

using TermParamList = std::vector<std::pair<std::string, std::string>>;

class TermTable : public EngineSystem {
 public:
  explicit TermTable(World& world);
  ~TermTable() override;

  // --- loading (tables load from the default folder on first use unless one of these ran) ---
  void LoadFolder(const std::string& folder);
  void LoadText(std::string_view text, const std::string& fileName);
  // The table folder used when nothing was loaded yet.
  static std::string DefaultFolder();

  // --- languages ---
  const std::vector<std::string>& Languages();
  bool HasLanguage(const std::string& language);
  const std::string& CurrentLanguage();
  // Makes `language` current and rewrites every bound label; false (and nothing
  // changes) for a language the table lacks.
  bool SetCurrentLanguage(const std::string& language);
  Signal<> OnLanguageChanged;

  // --- terms ---
  bool HasTerm(const std::string& term);
  std::vector<std::string> Terms();
  // The translation in the current language (or `language`); null when the
  // term is missing or empty there.
  const std::string* Find(const std::string& term, const std::string& language = {});
  // Every translation of every term, joined (the glyphs a font must hold).
  std::string AllText();

  // Replaces each "{[name]}" by its value; warns about placeholders left without one.
  static std::string ApplyParams(std::string text, const TermParamList& params);
  // The names of the placeholders in `text`, in order of appearance.
  static std::vector<std::string> Placeholders(std::string_view text);

  // --- labels ---
  // Rewrites a bound label (non-empty term) from its term and parameters. A term
  // the table lacks leaves the term itself as the text.
  void Refresh(Label& label);
  // Every bound label in the loaded scenes, shown or not.
  void RefreshLabels();

 private:
  void EnsureLoaded();
  void ParseTable(std::string_view text, const std::string& fileName);

  World& m_world;
  bool m_loaded = false;
  std::vector<std::string> m_languages;
  std::map<std::string, std::map<std::string, std::string>> m_terms;  // term -> language -> text
  std::string m_current;
};

// The parameter holder of a bound label: values of the "{[name]}" placeholders
// of its term's translation. Setting one rewrites the label.
class TermParams : public Component {
  WM_COMPONENT(TermParams, Component)
 public:
  TermParamList values;
  void Set(const std::string& name, const std::string& value, bool refresh = true);
};

}  // namespace wm
