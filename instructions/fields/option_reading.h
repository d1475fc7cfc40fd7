#pragma once
// The values of options whose expressions the option field kept as text.
#include <cstdint>
#include <string>

// The word given to a name option (UNI=...), without surrounding quotes.
std::string OptionWord(int index);
// The INTEGER value of an option's expression.
std::int32_t OptionInteger(int index);
class MATRIX;

// The array an option's expression gives (null when none).
MATRIX* OptionArray(int index);
// The 256-byte storage of the STRING variable an option names.
char* OptionStringTarget(int index);

// The text of a STRING or LABEL option's expression, evaluated; empty
// when the option was not given.
std::string OptionText(int index);
// The REAL value of an option's expression.
double OptionReal(int index);
