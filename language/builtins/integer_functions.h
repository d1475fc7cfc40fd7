#pragma once
// INTEGER functions of the language: 32-bit, wrapping, no missing values.
#include <cstdint>

namespace builtin {

// Remainder with the sign of i; 0 when n is 0.
std::int32_t Modulo(std::int32_t i, std::int32_t n);
// Position of t in a cycle of length n (1 to n); 0 when n is 0.
std::int32_t ClockPosition(std::int32_t t, std::int32_t n);
// Number of the cycle of length n that t falls in; 0 when n is 0.
std::int32_t CycleNumber(std::int32_t t, std::int32_t n);

}  // namespace builtin
