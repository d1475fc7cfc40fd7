#pragma once
// The units the data instructions read and write: found or made by name,
// replaced by their CHANGE target and opened in the mode the format needs.
#include <string>

class UNIT;

// Opens the unit of that name (or its CHANGE target) in the mode given for
// a file of the format code; the unit that does the I/O. Interactive runs
// ask for a file as the unit does and give null when none was opened; in
// batch mode a unit without a file, or whose file cannot be opened, is
// error 1803 naming the file.
UNIT* OpenDataUnit(const std::string& name, int mode, int formatCode);

// The unit (or its CHANGE target) is read by an entry of the input-source
// stack: the program, a SOURCE file, the keyboard.
bool UnitIsInputSource(UNIT* unit);
