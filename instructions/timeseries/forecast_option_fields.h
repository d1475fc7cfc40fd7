#pragma once
// Option fields shared by the instructions that drive the forecasting
// engine.
#include <cstdint>
#include <vector>

class SERIES;
struct ForecastEngine;

// An entry or count option's value, kEntryNotGiven when not written.
std::int32_t EntryOption(int index);
// The series of an array-of-SERIES option (VECTOR or RECTANGULAR)
// dimensioned n x 1; empty when the option is not written.
std::vector<SERIES*> SeriesArrayOption(int index, std::int32_t n);
// ITERS, DAMPING and CVCRIT into the engine's solution controls, TRACE
// into its trace flag.
void ReadSolveControlOptions(ForecastEngine& e, int iterations, int damping, int criterion, int trace);
// The number of equations of parameter 1 (default 1); 1502 below 1.
std::int32_t EquationCountParameter();
