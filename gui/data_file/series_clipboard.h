#pragma once
// The series clipboard the native data windows share: one temporary native
// file in $TMPDIR holding the series copied last. None at start; it goes
// when the next Copy replaces it and when the process exits.
#include <string>

// Drops the file before and makes a new empty one; its path. Error 1955
// when it cannot be made.
const std::string& RenewSeriesClipboard();
// Removes the file (a Copy that failed leaves no clipboard).
void DropSeriesClipboard();
bool HasSeriesClipboard();
// Empty when there is none.
const std::string& SeriesClipboardPath();
