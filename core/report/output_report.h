#pragma once
// Where a finished report goes: a report window when the program has one
// to open, else the text of the report on the unit "Output".
class SPREADREPORT;

// With a title (not empty), a report window shows a copy of the report
// when the window requests make one; otherwise (no title, or a batch run)
// the report is printed to the unit "Output" (1804 when there is none).
void OutputReport(SPREADREPORT* report, const char* windowTitle);
