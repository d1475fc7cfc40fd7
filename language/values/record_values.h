#pragma once
// REPORT and REGRESSION values: basic kinds whose values are records of
// other subsystems (a report grid; an image of an estimate's record).

// REPORT values: report grids of the variable's pool, emptied when made.
void InstallReportValues();
// REGRESSION values: plain blocks of the record's size; nothing reads them
// but the programs that pass them on.
void InstallRegressionValues();
