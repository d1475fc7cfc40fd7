#pragma once
// INTEGER and REAL parameters of the instructions.
#include <cstdint>

// The INTEGER value of parameter k, or `absent` when it was left out.
std::int32_t IntegerParameter(int k, std::int32_t absent);
// The REAL value of parameter k (an INTEGER converted), or `absent` when it
// was left out or holds no number.
double RealParameter(int k, double absent);
