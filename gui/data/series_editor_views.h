#pragma once
// The series editors' View commands and Print, as the data windows do
// them for one series: its graph, histogram, autocorrelations, statistics
// report and printout. The programs with series editors install them once
// at start-up.

// Makes the editors use these views (SetSeriesViewCalls).
void InstallSeriesEditorViews();
