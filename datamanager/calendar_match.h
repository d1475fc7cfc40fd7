#pragma once
// Series whose values are set side by side (a scatter's pairs, a panel's
// blocks) must share a frequency: the range conversion between two
// calendars keeps lengths and would pair months with quarters.
struct CalendarScheme;

// Error 1838 unless both calendars are undated or of one frequency.
void RequireSameFrequency(const CalendarScheme& a, const CalendarScheme& b);
