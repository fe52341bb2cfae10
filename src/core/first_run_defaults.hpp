#pragma once
// First start of the game: copies ScriptableObject/InitDefaultData into the
// preferences once. Called by the start-up code before anything reads them.

// Returns true when the defaults were written now; false when they were written
// on an earlier start, or the asset is missing (then the next start tries again).
bool ApplyFirstRunDefaults();
