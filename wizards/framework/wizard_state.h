#pragma once
// What wizards remember across each other while the program runs: the
// series last taken from a series combo and the variable list last
// confirmed. Both refer into the language's permanent memory, so END and
// Clear Memory forget them.
#include <cstdint>
#include <vector>

class SERIES;

// The current series (null at start and after a reset).
SERIES*& WizardCurrentSeries();
// The last variable list's series numbers; null until one was stored.
std::vector<std::int32_t>*& LastVariableList();
// Registers the reset of both with the session reset; once.
void WatchWizardStateResets();

// The series window's selected series, by number, in row order; the
// application installs the reader once the window exists (none: empty).
using SeriesWindowSelectionFn = std::vector<std::int32_t> (*)();
void SetSeriesWindowSelection(SeriesWindowSelectionFn reader);
std::vector<std::int32_t> SeriesWindowSelection();
