#pragma once
// What the data-file, report and pick-list instructions read of their
// fields: texts, string lists, word lists and series lists.
#include <string>
#include <vector>

class SERIES;
struct ValueCell;

// The strings a value gives: one for a STRING, each element for an array
// or list of strings, none for anything else.
std::vector<std::string> StringsOfValue(int type, const ValueCell& cell);
// The text of a STRING option; empty when not given.
std::string OptionString(int index);
// The strings of an option holding a string or an array of strings; error
// 601 with the array's name when it has no data.
std::vector<std::string> OptionStrings(int index);
// The texts of parameters first.. while they are given.
std::vector<std::string> WordParameters(int first);
// The series of parameters first..: each series, the series between two
// named around TO, the elements of an array or list of series.
std::vector<SERIES*> SeriesParameters(int first);
// Without trailing blanks, tabs and the characters 0xA0 and 0xFE.
std::string TrimItemText(std::string text);
