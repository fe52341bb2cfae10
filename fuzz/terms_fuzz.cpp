// Term tables: any text is read as a table or refused with a ContentError naming the line; a
// table that is taken answers every lookup of its terms.
#include "fuzz_common.hpp"
#include "platform/core/content_error.hpp"
#include "platform/core/world.hpp"
#include "platform/services/term_table.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wm::fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static wm::World world;
  wm::TermTable table(world);
  try {
    table.LoadText(wm::fuzz::Text(data, size), "fuzz.tsv");
  } catch (const wm::ContentError&) {
    return 0;
  }
  for (const std::string& term : table.Terms())
    for (const std::string& language : table.Languages()) table.Find(term, language);
  return 0;
}
