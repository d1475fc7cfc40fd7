#pragma once
// Where a finished report goes: into the report history, then into a
// report window when the program has one to open, else as text to the
// unit "Output".
class SPREADREPORT;

// The report enters the history (core/report/report_history.h). With a
// title (not empty), a report window shows a copy of the report when the
// window requests make one; a titled report no window shows (a batch run)
// is printed to the unit "Output". Without a title it is printed there
// and an empty line follows it on the current output. No unit "Output":
// error 1804.
void OutputReport(SPREADREPORT* report, const char* windowTitle);
