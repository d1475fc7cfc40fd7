#pragma once
// What the series statistics instructions read of their fields: series
// given as parameters or options, REAL and text options, choices.
#include <cstdint>
#include <string>

class SERIES;

// The series of parameter k, null when it was left out.
SERIES* SeriesParameter(int k);
// The series an option names, null when the option was not written.
SERIES* SeriesOption(int index);
// An option's REAL value, `absent` when not written.
double RealOption(int index, double absent);
// An option's STRING value, empty when not written.
std::string TextOption(int index);
// A choice option's number (0 when its default is "not given").
int ChoiceOption(int index);
bool OptionWritten(int index);
