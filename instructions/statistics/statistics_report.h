#pragma once
// The head of the small reports of the series statistics instructions.
#include <string>

class SERIES;
class SPREADREPORT;
struct EntryRange;

// The format ("... %s") filled with the series' name.
std::string StatisticsTitle(const char* format, const SERIES* series);
// Row 0: the title as a label across columns 0..lastColumn; row 1, on a
// dated calendar, "<frequency> Data From <first> To <last>". The report's
// title is set too, and its current row is left after these rows.
void StatisticsReportHeader(SPREADREPORT& report, const char* title, const EntryRange& range, int lastColumn);
