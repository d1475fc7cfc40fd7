#pragma once
// Lines of the instruction input that an instruction reads after its own
// line: comment lines of the data-file instructions, the names of EQV,
// the values of UPD.
#include <string>
#include <vector>

// Skips the rest of the current line and reads the next one (at most
// `limit` characters); false at the end of the input.
bool ReadNextInputLine(std::string& line, int limit);
// The numbers of a line of free-format values (blanks or commas between
// them; NA or an asterisk a missing value); error 114 for a malformed one.
std::vector<double> FreeFormatNumbers(const std::string& line);
