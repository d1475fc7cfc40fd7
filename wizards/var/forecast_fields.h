#pragma once
// What the VAR and single-equation forecast wizards share: the forecast
// range given as options (a start, then an end or a number of steps), the
// check that a dynamic forecast has one of them, named results and where
// printed results go.
#include <cstddef>

class EDialog;

inline constexpr const char* kForecastShowItems = "None\nTo Output\nTo Separate Window";
enum ForecastShow { kShowNone = 0, kShowOutput = 1, kShowWindow = 2 };

// A dynamic forecast needs an end date or a number of steps; the focus
// goes to the steps when the start is blank too, else to the end.
int CheckRangeOrSteps(EDialog& dialog, int start, int end, int steps);
// FROM= the start's date, then TO= the end's date or else STEPS=.
void AddForecastRangeOptions(EDialog& dialog, int start, int end, int steps);
// STEPS= when the field holds a number.
void AddForecastStepsOption(EDialog& dialog, int steps);
// key=name when field n holds a name.
void AddNamedOption(EDialog& dialog, int n, const char* key);
// PRINT or WINDOW='title' (the title cut at limit characters) by the
// choice of combo show; the choice.
int AddShowOptions(EDialog& dialog, int show, int title, std::size_t limit);
