#pragma once
// The mark a run's recording carries once the tester's tools were in it (started with
// --tester, or a tester's command or panel row ran). A run so marked posts no score.
inline constexpr const char* kTesterMark = "tester";
