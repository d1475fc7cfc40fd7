#pragma once
// What the equation instructions read of their fields: objects, numbers
// and lag lists.
#include <cstdint>
#include <vector>

// True when option `index` was written in the statement.
bool OptionGiven(int index);
// The object an option's expression gives, null when the option is absent.
void* OptionObject(int index);
// An option's REAL value, `absent` when not written.
double OptionReal(int index, double absent);
// True when parameter k (from 1) was given.
bool ParameterGiven(int k);
// The object parameter k gives, null when it was left out.
void* ParameterObject(int k);
// Lags from an option or parameter field: an INTEGER n gives 1 to n, an
// array its elements. Empty when absent.
std::vector<std::int32_t> OptionLags(int index);
std::vector<std::int32_t> ParameterLags(int k);
