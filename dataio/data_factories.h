#pragma once
// The only constructors of readers and writers: a format code gives a new
// reader or writer, or null when the format has none. The
// caller owns what it gets and deletes it through the virtual destructor.
class EBaseRead;
class EBaseCopy;

// Codes 2 and 101-144.
EBaseRead* MakeDataReader(int code);
// Codes 101-143.
EBaseCopy* MakeDataWriter(int code);

// The same for callers that cannot go on without one: a null result raises
// error 1551 with the caller's format text.
EBaseRead* RequireDataReader(int code, const char* formatText);
EBaseCopy* RequireDataWriter(int code, const char* formatText);

// Report exports get their table writers from MakeDataWriter once this has
// run (at start-up).
void InstallReportWriterMaker();
