#pragma once
// The names a table's headings give their series: kept apart where two
// headings would give one name, and looked for in the other orientation
// than the one the table was read in (a series asked for across rows
// whose name heads a column was meant to be read down columns).
#include <string>
#include <string_view>
#include <vector>

class EBaseRead;

// True when the reader is a table read across rows whose first row has a
// label naming the series (compared without case).
bool IsColumnHeading(EBaseRead* reader, const std::string& name);

struct Name16;

// The name a heading gives its series: its first 16 characters, upper
// case, without trailing blanks.
std::string HeadingName(const std::string& heading);
// The same as a 16-character name (NameFromString's), made without a
// call for each character: a read may name a million series.
void HeadingName16(std::string_view heading, Name16& name);

// True when the name a heading gives (HeadingName16's) is a valid name.
bool HeadingGivesName(const Name16& name);

// A name for a heading that is none ("GDP growth", "2nd"): its letters,
// digits, $ and _ with a _ for each run of anything else, a letter first,
// as long as a name may be ("GDP_growth", "X2nd").
std::string NameForHeading(std::string_view heading);

// For the names of a table's headings (upper case and blank-padded as
// NameFromString makes them; blank: no heading), in order: 1 when an
// earlier heading gives the name.
std::vector<char> RepeatedNames(const std::vector<Name16>& names);

// Empty when no name repeats; else for each heading, in order: empty when
// its name is its own, else the name that keeps its series apart from an
// earlier heading's of the same name ("X_2", "GROWTH_RATE_OF_2": the
// occurrence's number within 16 characters, a name no heading of the
// table gives).
std::vector<std::string> DistinctNames(const std::vector<Name16>& names);
