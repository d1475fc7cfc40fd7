#pragma once
// REAL functions of the language with their missing-value and domain rules.
#include <cstdint>

namespace builtin {

// x rounded to d decimals, halves away from zero; NA kept.
double RoundTo(double x, std::int32_t d);
// log x for l = 0, else (x^l - 1) / l; NA for a missing argument.
double BoxCox(double x, double l);

}  // namespace builtin
