#pragma once
// The FAME name table: the workspace name of a series (at most 16
// characters) against the FAME object it is read from, taken from the file
// of the unit named FAME. The first line of a name wins.
#include <istream>

struct FAMENameEntry {
  char localName[17];
  char fameName[65];
};

// Reads the table from the file of the unit FAME when such a unit has a
// file name (1); else 0 and the table is left alone. A file that cannot be
// read is error 1803.
int PrepareFAMENameTable();
// Empties the table and reads it from the text: on each line that has
// words the first is the local name and the second, when there is one, the
// FAME name (else the local name again); the rest of the line is skipped.
void ReadFAMENameTable(std::istream& text);
// The entry of a name (at most 16 characters compared, without regard to
// case); null when the table does not hold it.
const FAMENameEntry* FindFAMEName(const char* name);
