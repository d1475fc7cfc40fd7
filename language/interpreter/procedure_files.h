#pragma once
// Finding a called procedure: its global name, or its file "name.src",
// which is read first and defines it.
#include <string>

class TextSource;
class UNIT;

// The reason error 1018 gives when no procedure file could be opened.
inline constexpr const char* kNoProcedureFile = "no procedure file of that name could be opened";

// Reads a name at the source keeping the case it is written in (a file
// name is made from it); with peek the name stays unread.
std::string ReadWrittenName(TextSource& source, bool peek);
// The name as the symbol table holds it: upper case, at most 16 characters.
std::string ProcedureSymbolName(const std::string& written);

// Pushes the procedure's file as a source: "name.src" in the folder of the
// current source (and along the procedure folders), the name as written,
// then lower-cased. Returns 1 when it was pushed.
int SourceProcedureFile(const std::string& written);

// A procedure's file opened for reading under a unit named after the
// procedure: the file in the folder first, then the bare name along the
// procedure folders. The unit (its file name the full path) when a file
// was opened, which the caller closes; null otherwise, with nothing said.
UNIT* OpenProcedureUnit(const char* procedure, const std::string& file, const std::string& folder);

// The rest of the statement as written; its terminator stays unread.
std::string TakeRestOfStatement(TextSource& source);

// A procedure name just read in a call: true when it names a procedure.
// Otherwise its file has been pushed and the call, "@name" and the rest of
// the statement, put back into the calling source, so that it is read
// again after the file. A name bound to something else, or a procedure
// without a file, is input error 1018.
bool ResolveProcedureName(const std::string& written);
