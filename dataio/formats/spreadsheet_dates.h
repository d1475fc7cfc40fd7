#pragma once
// Serial day numbers of spreadsheet files (Excel, Lotus) as calendar dates.
#include <string>
#include <string_view>

#include "core/calendar/day_numbers.h"

// Largest serial any reader turns into a date: 31 December 9999 in the
// 1900 system. Serials outside 0..kMaxSpreadsheetSerial stay numbers.
inline constexpr long long kMaxSpreadsheetSerial = 2958465;

// The 1900 system counts from 1 January 1900 = 1 and keeps the fictitious
// 29 February 1900 as serial 60, as the spreadsheets' own numbers do (0 is
// 31 December 1899); later serials follow the Gregorian calendar. The 1904
// system counts from 1 January 1904 = 0. False, and out untouched, for a
// serial outside the range.
bool SpreadsheetSerialToDate(long long serial, bool system1904, YearMonthDay& out);

// The day a date cell's number names (its whole part a serial): false
// for a number outside the serials and for serial 60 of the 1900 system,
// the 29 February 1900 that never was. Every spreadsheet reader reads
// such a date cell as NA and tells it (NoteDatelessDate).
bool SpreadsheetSerialDay(double serial, bool system1904, YearMonthDay& out);

// The characters of a number format code that are format letters: quoted
// text, the character after \, _ or *, and [bracketed] sections are shown
// or set colours and locales, and are left out.
std::string FormatCodeLetters(std::string_view code);

// The 1900-system serial of a date, for the spreadsheet writers: days
// before 1 March 1900 count as the spreadsheets count them. False for a
// date that names no day or lies outside 1 January 1900 .. 31 December
// 9999.
bool DateToSpreadsheetSerial(int year, int month, int day, long long& serial);
