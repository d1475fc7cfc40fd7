#pragma once
// Names a table holds in the other orientation than the one it was read
// in: a series asked for across rows whose name heads a column was meant
// to be read down columns.
#include <string>

class EBaseRead;

// True when the reader is a table read across rows whose first row has a
// label naming the series (compared without case).
bool IsColumnHeading(EBaseRead* reader, const std::string& name);
