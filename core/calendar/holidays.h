#pragma once
// Rules for holidays and dates that move with the weekday. A year below 100
// stands for the same year of the 1900s.

// Days from 22 March to Easter Sunday of the Gregorian calendar (0 = 22 March,
// 10 = 1 April).
int EasterOffset(int year);

// Day of the month of the n-th given weekday (1 Monday - 7 Sunday) of a month.
// Not checked against the month's length: the fifth weekday may lie past it.
int NthWeekdayOfMonth(int year, int month, int weekday, int n);

// Day of the month of the given weekday closest to a date (at most three days
// back, else ahead), kept inside the month.
int ClosestDayOfWeek(int year, int month, int day, int weekday);

// A Saturday moves to the Friday before (the Monday after when it is the 1st)
// and a Sunday to the Monday after (the Friday before when it is the last day
// of the month); other days stay.
int ClosestWeekdayInMonth(int year, int month, int day);
