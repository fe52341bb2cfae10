/*
 * Registers the list and its entries by field name for reflection.
 */
#include "tester/process_cheating.hpp"

WM_REGISTER_RECORD(ProcessCheatingItem) { r.Field("ProcessName", &ProcessCheatingItem::ProcessName); }

WM_REGISTER_RECORD(ProcessCheating) { r.Field("ListProcess", &ProcessCheating::ListProcess); }
