#pragma once
// The units the data instructions read and write: found or made by name,
// replaced by their CHANGE target and opened in the mode the format needs.
#include <optional>
#include <string>

class UNIT;

// Opens the unit of that name (or its CHANGE target) in the mode given for
// a file of the format code; the unit that does the I/O. Interactive runs
// ask for a file as the unit does and give null when none was opened; in
// batch mode a unit without a file, or whose file cannot be opened, is
// error 1803 naming the file.
UNIT* OpenDataUnit(const std::string& name, int mode, int formatCode);

// The query of the ODBC format: the SQL= text when given, else the text of
// the QUERY= unit (opened for reading) up to its first line that begins
// with ";". Neither is error 210 naming the instruction; a query unit the
// program is being read from is error 1837, since reading the query
// rewinds it. None when an interactive run opened no file for the unit.
std::optional<std::string> ODBCQueryText(const char* instruction, const std::string* sql,
                                         const std::string* queryUnit);

// The unit (or its CHANGE target) is read by an entry of the input-source
// stack: the program, a SOURCE file, the keyboard.
bool UnitIsInputSource(UNIT* unit);
