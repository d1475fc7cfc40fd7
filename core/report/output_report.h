#pragma once
// Where a finished report goes: a report window when the program has one
// to open, else the text of the report on the unit "Output".
class SPREADREPORT;

// Prints the report to the unit "Output" (1804 when there is none). The
// window title names the report window the interactive program would open;
// without report windows (batch runs) the report is printed all the same.
void OutputReport(SPREADREPORT* report, const char* windowTitle);
