/*
 * Binds the members of an entry and of a group to their field names, with the entries nested in
 * the group's "contents".
 */
#include "quests/hints_database.hpp"

WM_REGISTER_RECORD(Content) {
  r.Field("id", &Content::id).Field("title", &Content::title).Field("content", &Content::content);
}

WM_REGISTER_RECORD(HintsDatabase) {
  r.Field("name", &HintsDatabase::name)
      .Field("title", &HintsDatabase::title)
      .Field("description", &HintsDatabase::description)
      .Field("id", &HintsDatabase::id)
      .Field("contents", &HintsDatabase::contents);
}
