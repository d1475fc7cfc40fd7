#pragma once
// INTEGER parameters of the instructions that take entry numbers.
#include <cstdint>

// The INTEGER value of parameter k, or `absent` when it was left out.
std::int32_t IntegerParameter(int k, std::int32_t absent);
