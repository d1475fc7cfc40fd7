#pragma once
// The message file "zolterrs.msg": one message a line, the number, a full
// stop and the text, which is a format of the formatted-output engine.
#include <string>

#include "core/io/runtime_file.h"

// Opens the message file of the program: in the executable's folder, else
// in ../share/zolt/ beside it (never along PATH). Without one, every
// message reads "Unassigned" and its number. Also installs the default
// message hook. Returns true when a file was opened.
bool OpenMessageFile();
// The same search beside a given program folder (ending in '/').
bool OpenMessageFileBeside(const std::string& programFolder);
// Opens a given message file instead (tests, relocated installs); an
// earlier file is closed. False when it cannot be opened.
bool OpenMessageFileAt(const std::string& path);
void CloseMessageFile();

// The text of a number, or "Unassigned %d" expanded with the number when
// the file has none (reading stops at the first line that is not a
// number, a full stop and a text).
std::string LookupMessage(int number);
