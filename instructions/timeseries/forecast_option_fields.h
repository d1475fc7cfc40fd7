#pragma once
// Option fields shared by the instructions that drive the forecasting
// engine.
#include <cstdint>
#include <vector>

#include "language/statements/instruction_declaration.h"

class MATRIX;
class SERIES;
struct ForecastEngine;
struct ShockInput;

// The horizon and the solution controls SIMULATE and STEPS share: STEPS,
// FROM, TO, ITERS, DAMPING, CVCRIT and TRACE.
#define FORECAST_SOLUTION_OPTIONS(X, P)              \
  X(P##Steps, "STE", typeid_::kInteger, -32766)  \
  X(P##From, "FRO", typeid_::kInteger, -32766)   \
  X(P##To, "TO", typeid_::kInteger, -32766)      \
  X(P##Iterations, "ITE", typeid_::kInteger, 50) \
  X(P##Damping, "DAM", typeid_::kReal, 0)        \
  X(P##Cvcrit, "CVC", typeid_::kReal, 0)         \
  X(P##Trace, "TRA", kSwitchOption, 0)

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
// The STEPS option's value (index `steps`), else parameter 2's;
// kEntryNotGiven when neither is given.
std::int32_t StepsOptionOrParameter(int steps);
// Reads the engine's `count` supplementary cards with the field types
// (0-terminated) and sets the equations up from them; 1302 for a card
// without an equation.
void ReadEquationCards(ForecastEngine& e, const int* fieldTypes, int cardMode, std::int32_t start);
// The shocks an instruction was given: with `inputCard` a card of one value
// per stochastic equation, else the vector; with `paths` (and neither) a
// card of path series; else the matrix. Cards are read here, in that order.
ShockInput ReadShockInput(const ForecastEngine& e, MATRIX* vector, bool inputCard, bool paths, MATRIX* matrix);
