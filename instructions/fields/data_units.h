#pragma once
// The units the data instructions read and write: found or made by name,
// replaced by their CHANGE target and opened in the mode the format needs.
#include <functional>
#include <optional>
#include <string>

class UNIT;

// Opens the unit of that name (or its CHANGE target) in the mode given for
// a file of the format code; the unit that does the I/O. Interactive runs
// ask for a file as the unit does and give null when none was opened; in
// batch mode a unit without a file, or whose file cannot be opened, is
// error 1803 naming the file.
UNIT* OpenDataUnit(const std::string& name, int mode, int formatCode);

// Opens the unit of that name (or its CHANGE target) for a writer to copy
// series into as OpenDataUnit does: a file that does not exist yet is
// created, and one that does is written beside it, to be put in its place
// by WriteInPlace. After a CLOSE of the unit its file keeps what it holds
// and the copy goes on after it, unless the format's file is one whole
// document.
UNIT* OpenDataUnitToCopy(const std::string& name, int formatCode);

// Runs `write` into the unit's file. A file opened to replace an older one
// (unitmode::kReplace) takes its place only once `write` has ended: an
// error on the way leaves the old file as it was.
void WriteInPlace(UNIT* unit, const std::function<void()>& write);

// Opens the unit of that name (or its CHANGE target) for output in the
// mode given; the unit that does the I/O, or null when no file was opened
// for it, which is reported (ReportUnitNotOpen) unless `report` is false.
UNIT* OpenOutputUnit(const std::string& name, int mode, int request, bool report = true);
// Warning 3152 naming the unit and OPEN: what is written to it is lost.
// Once per unit, until the unit has been opened again.
void ReportUnitNotOpen(const std::string& name);

// The unit of a file format for reading: one a database or service opened
// by name beforehand, else the unit of that name opened for reading
// (OpenDataUnit; null as there). A format read from a file of its own
// refuses the input unit (RefuseInputUnit).
UNIT* BindDataUnit(int formatCode, const std::string& name);

// Error 1837 when the unit is INPUT or is read by an entry of the
// input-source stack (the program, a SOURCE file, the keyboard): reading
// data from it would take the program's own lines.
void RefuseInputUnit(UNIT* unit);

// The query of the ODBC format from the instruction's options: the text
// of option `sqlOption` (SQL=) when given, else the text of the unit that
// option `queryOption` (QUERY=) names, opened for reading, up to its first
// line that begins with ";". Neither is error 210 naming the instruction;
// a query unit the program is read from is error 1837. None when an
// interactive run opened no file for the unit.
std::optional<std::string> ODBCQueryText(const char* instruction, int sqlOption, int queryOption);

// The unit (or its CHANGE target) is read by an entry of the input-source
// stack: the program, a SOURCE file, the keyboard.
bool UnitIsInputSource(UNIT* unit);
