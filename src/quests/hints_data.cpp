/*
 * Binds the list of groups to the field name "Data", capital included.
 */
#include "quests/hints_data.hpp"

WM_REGISTER_RECORD(HintsData) { r.Field("Data", &HintsData::Data); }
