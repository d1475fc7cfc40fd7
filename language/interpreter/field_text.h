#pragma once
// What the handlers built so far read of their fields. Until expressions
// are compiled, a parameter or option value is the text of its expression.
#include <cstdint>
#include <string>

// The text of parameter k (from 1), quotes around it removed; empty when
// the parameter was omitted.
std::string ParameterText(int k);
// Stores the value in the INTEGER variable that option `index` names,
// when the option was given.
void StoreIntegerOption(int index, std::int32_t value);
// The same for a REAL variable.
void StoreRealOption(int index, double value);
// The same for the INTEGER variable that parameter k names, when given.
void StoreIntegerParameter(int k, std::int32_t value);
// Stores the value in the global INTEGER variable of that name (made when
// missing); error 103 when the text is no name.
void StoreIntegerVariable(const std::string& text, std::int32_t value);
