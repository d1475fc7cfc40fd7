#pragma once
// Between the file open for editing and the workspace: its series stored
// on the file, and a file series' dates as entries of the workspace.
#include <cstdint>
#include <string>

class Dedit;
class SERIES;
struct DeditSeries;

// Stores a workspace series over first..last of its range (a mask makes it
// undated); null when the range is empty and nothing was stored.
DeditSeries* StoreWorkspaceSeries(Dedit& dedit, const std::string& nameOnFile, SERIES* series, std::int32_t first,
                                  std::int32_t last);
// The workspace entries of the series' first and last dates (the first
// rounded up, the last down); 1830 when the name is not on the file.
void SeriesRangeInWorkspace(Dedit& dedit, const std::string& name, std::int32_t& first, std::int32_t& last);
