// The FAME library's status codes and their messages.
#include <cstdio>
#include <cstring>

#include "dataio/vendor/fame_library.h"

namespace {

// Pairs a status code with its fixed text. The codes have gaps, such as 7, 11, 12, 19 and 118 and
// the stretch from 142 to 510, so a row has to be found by comparing its code; the code is no
// index into the table. Code 13, for instance, sits in the eleventh row.
struct StatusRow {
  // Each code has one row. The search stops at the first match, so a second row for a code would
  // never be reached.
  int code;
  // A string literal that lasts as long as the program, so a pointer to it stays good, unlike one
  // to the buffer for built texts.
  const char* text;
};

// One row per code the library documents; 513 asks the library itself.
constexpr StatusRow kStatusRows[] = {
    {0, "Success."},
    {1, "The HLI has already been initialized."},
    {2, "The HLI has not been initialized."},
    {3, "The HLI has already been finished."},
    {4, "The file name is not valid."},
    {5, "The access mode is not valid."},
    {6, "The data base key is not valid."},
    {8, "The starting year or period of the range is not valid."},
    {9, "The ending year or period of the range is not valid."},
    {10, "The number of observations of the range is not valid."},
    {13, "The given object does not exist."},
    {14, "The range is not valid."},
    {15, "The data base has been updated by another user."},
    {16, "The object type is not valid."},
    {17, "The frequency is not valid."},
    {18, "A text was too long and has been truncated."},
    {20, "The data base has not been posted."},
    {21, "The file is in use by another process."},
    {22, "The file is not a FAME data base."},
    {23, "Trying to read or update a file that does not exist."},
    {24, "Trying to create a file that already exists."},
    {25, "The data base cannot be written in its access mode."},
    {26, "The object class is not valid."},
    {27, "The observed attribute is not valid."},
    {28, "The basis attribute is not valid."},
    {29, "The object already exists."},
    {30, "The month is not valid."},
    {31, "The fiscal year label is not valid."},
    {32, "The missing value type is not valid."},
    {33, "The index value is not valid."},
    {34, "No wildcard search has been started on the data base."},
    {35, "The number of characters is not valid."},
    {36, "The growth factor is not valid."},
    {37, "The operation was cancelled."},
    {38, "The year is not valid."},
    {39, "The period is not valid."},
    {40, "The day is not valid."},
    {41, "The date is not valid."},
    {42, "The relative date is not valid."},
    {43, "The frequencies do not match."},
    {44, "The object name is not valid."},
    {45, "The new name is already in use."},
    {46, "The object cannot be renamed."},
    {47, "The alias is not valid."},
    {48, "Too many data bases are open."},
    {49, "The data base is already open."},
    {50, "The data base is not open."},
    {51, "The work data base cannot be used for this operation."},
    {52, "The length is not valid."},
    {53, "The object has no values in the range."},
    {54, "The number of values is not valid."},
    {55, "The value array is too small."},
    {56, "The data base is full."},
    {57, "The disk is full."},
    {58, "The file could not be read."},
    {59, "The file could not be written."},
    {60, "The file could not be closed."},
    {61, "The file is damaged."},
    {62, "The file was written by a newer release."},
    {63, "The file was written by an older release that cannot be updated."},
    {64, "Out of memory."},
    {65, "A system call failed."},
    {66, "The user is not allowed to access the file."},
    {67, "The file is locked."},
    {68, "The lock could not be obtained."},
    {69, "The command is not valid."},
    {70, "The command failed."},
    {71, "The FAME session could not be started."},
    {72, "The FAME session has ended."},
    {73, "The option is not valid."},
    {74, "The option value is not valid."},
    {75, "The attribute name is not valid."},
    {76, "The attribute does not exist."},
    {77, "The attribute type is not valid."},
    {78, "The attribute value is not valid."},
    {79, "The attribute already exists."},
    {80, "The object is not a series."},
    {81, "The object is not a scalar."},
    {82, "The object is not a formula."},
    {83, "The object is not a glue object."},
    {84, "The object is protected."},
    {85, "The precision is not valid."},
    {86, "The value type does not match the object."},
    {87, "The string is too long."},
    {88, "The namelist is not valid."},
    {89, "The scale is not valid."},
    {90, "The conversion is not valid."},
    {91, "The technique is not valid."},
    {92, "The function is not valid."},
    {93, "The argument is not valid."},
    {94, "Too many arguments."},
    {95, "Too few arguments."},
    {96, "The expression is not valid."},
    {97, "The expression could not be evaluated."},
    {98, "The result is not a series."},
    {99, "The result is too large."},
    {100, "The connection is not valid."},
    {101, "The connection could not be made."},
    {102, "The connection has been lost."},
    {103, "The service is not valid."},
    {104, "The host is not valid."},
    {105, "The user name is not valid."},
    {106, "The password is not valid."},
    {107, "The server refused the request."},
    {108, "The server is not available."},
    {109, "The server failed."},
    {110, "The remote data base could not be opened."},
    {111, "The remote operation is not supported."},
    {112, "The operation timed out."},
    {113, "The network failed."},
    {114, "The license does not allow this operation."},
    {115, "No license is available."},
    {116, "The license has expired."},
    {117, "The data base is open read-only."},
    {119, "The wildcard pattern is not valid."},
    {120, "The wildcard search is finished."},
    {121, "The channel is not valid."},
    {122, "The channel is not open."},
    {123, "Too many channels are open."},
    {124, "The message is not valid."},
    {125, "The buffer is too small."},
    {126, "The time zone is not valid."},
    {127, "The time of day is not valid."},
    {128, "The interval is not valid."},
    {129, "The calendar is not valid."},
    {130, "The holiday list is not valid."},
    {131, "The business day is not valid."},
    {132, "The date format is not valid."},
    {133, "The data base has no objects."},
    {134, "The object has been deleted."},
    {135, "The object has no documentation."},
    {136, "The object has no description."},
    {137, "The report could not be written."},
    {138, "The output file could not be opened."},
    {139, "The input file could not be opened."},
    {140, "The operation is not allowed on a remote data base."},
    {141, "The operation is not allowed on a local data base."},
    {511, "HLI internal failure."},
};

// The texts built here (513 and codes without a row) share one buffer.
char g_built[512];

}  // namespace

// Tries the table first, then the library's own message for 513, then a text made from the number,
// so the result is never null. The caller does not own it. A built text lasts only until the next
// one is built, and whoever needs it longer has to copy it, as CheckFAMEStatus does by putting it
// into a std::string at once.
const char* FAMEStatusText(int status) {
  for (const StatusRow& row : kStatusRows)
    if (row.code == status) return row.text;
  // 513 has no row on purpose: a row would be found by the loop above and the library would never
  // be asked. The entry point is bound by then, because LoadFAME fills the table of calls before
  // it checks its first status.
  if (status == 513) {
    // The library's own last message; the filler shows what it left unset.
    std::memset(g_built, 'x', sizeof g_built - 1);
    // The filler covers bytes 0 to 510 and this ends the string at byte 511, so the buffer is a
    // proper string even if the call writes nothing.
    g_built[sizeof g_built - 1] = '\0';
    // Kept apart from status, which the text at the end still needs when this lookup fails.
    int own = 0;
    // Called without CheckFAMEStatus: a failure there would come back to this function for its
    // text, and with another 513 it would go round without end.
    Fame().ferr(&own, g_built);
    // The call may have written over the last byte; setting it again keeps a reader of the message
    // inside the buffer.
    g_built[sizeof g_built - 1] = '\0';
    // A failing lookup must neither hide the original error nor ask again.
    if (own == 0) return g_built;
  }
  // Reached by a code without a row and by a 513 whose lookup failed, in which case the filler is
  // overwritten. Code 7 gives "Unknown status code: 7." Even the longest int makes 33 characters,
  // far below the 512 of the buffer.
  std::snprintf(g_built, sizeof g_built, "Unknown status code: %d.", status);
  // The buffer is static, so the pointer outlives this call.
  return g_built;
}
