#pragma once
// The names a table's headings give their series: kept apart where two
// headings would give one name, and looked for in the other orientation
// than the one the table was read in (a series asked for across rows
// whose name heads a column was meant to be read down columns).
#include <string>
#include <vector>

class EBaseRead;

// True when the reader is a table read across rows whose first row has a
// label naming the series (compared without case).
bool IsColumnHeading(EBaseRead* reader, const std::string& name);

// The name a heading gives its series: its first 16 characters, upper
// case, without trailing blanks.
std::string HeadingName(const std::string& heading);

// For each heading of a table (empty: none), in order: empty when its
// name is its own, else the name that keeps its series apart from an
// earlier heading's of the same name ("X_2", "GROWTH_RATE_OF_2": the
// occurrence's number within 16 characters, a name no heading of the
// table gives).
std::vector<std::string> DistinctHeadingNames(const std::vector<std::string>& headings);
