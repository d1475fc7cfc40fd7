#pragma once
// Handlers of the data and output instructions built so far; they take no
// arguments and read the current option and parameter arrays. Those that
// read the rest of their statement compile it to words first (Compile...).
#include <cstdint>
#include <vector>

// DIS.. (and ?): prints a line of values, texts and positions.
void ExecuteDISPLAY();
void CompileDISPLAY(std::vector<std::int32_t>& words);
// CAL..: sets the workspace calendar.
void ExecuteCALENDAR();
// WRI..: writes scalars, one a row, in free format.
void ExecuteWRITE();
// SET: a REAL series computed entry by entry.
void ExecuteSET();
// EWI..: an array computed element by element.
void ExecuteEWI();
void CompileEWI(std::vector<std::int32_t>& words);
// CSET: a COMPLEX series computed entry by entry.
void ExecuteCSET();
// GSET: a series of any element type computed entry by entry.
void ExecuteGSET();
void CompileGSET(std::vector<std::int32_t>& words);
// SMP..: the default range of entries and its mask.
void ExecuteSMP();
// DEF..: new defaults for another instruction's options.
void ExecuteDEF();
// ENV..: environment settings from the rest of the statement.
void ExecuteENV();
// DAT..: reads series from a data file or source into the workspace.
void ExecuteDATA();
// COP..: writes workspace series to a data file.
void ExecuteCOPY();
// OPE.., CLO.., CHA.., REW.., RET and CAP: the I/O units and the input
// source.
void ExecuteOPEN();
void ExecuteCLOSE();
void ExecuteCHANGE();
void ExecuteREWIND();
void ExecuteRET();
void ExecuteCAP();
// STA..: moments, tests and fractiles of one series.
void ExecuteSTATS();
// SST: sums, means, products, extremes or fractiles of expressions.
void ExecuteSST();
// EXT..: the smallest and largest value of a series and their entries.
void ExecuteEXTREMUM();
// MVS: statistics over a window moving along a series.
void ExecuteMVS();
// PRI..: series side by side, one row per entry.
void ExecutePRINT();
// COR..: autocorrelations of a series.
void ExecuteCORRELATE();
// CRO..: cross-correlations of two series.
void ExecuteCROSS();
// BOO..: a bootstrap sample of entry numbers.
void ExecuteBOOT();
// DEN..: kernel density or histogram of a series.
void ExecuteDENSITY();
// Makes the dispatcher run these handlers.
void RegisterDataInstructions();
