#pragma once
// Which series a data window lists: the name pattern, the words comment
// line 1 must contain, the frequency and the start and end years of the
// layout.
#include "gui/data/series_list_entry.h"

// Compiles the comment text into the word program (program holds size
// bytes): blanks end plain words, a phrase in double or single quotes is
// one word with its blanks. Words that no longer fit are left out.
void CompileCommentFilter(const char* text, char* program, int size);
// Runs the word program over a comment: every value left is ANDed; an
// empty program answers 0.
int RunCommentProgram(const char* program, const char* comment);
// Same frequency: the scheme and period count, and every weekly calendar
// (one day a week, every seven days) with every other.
bool SameFrequency(const CalendarScheme& a, const CalendarScheme& b);
// 1 when every filter of the layout that is on passes the entry.
int FilterSeriesEntry(const SeriesListLayout& layout, const SeriesListEntry& entry);
