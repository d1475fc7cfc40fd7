#pragma once
// Handlers of the data and output instructions built so far; they take no
// arguments and read the current option and parameter arrays. Those that
// read the rest of their statement compile it to words first (Compile...).
#include <cstdint>
#include <string>
#include <vector>

// FIX arrays of texts read through the free-format reader.
void InstallFixTextReader();
// DIS.. (and ?): prints a line of values, texts and positions.
void ExecuteDISPLAY();
void CompileDISPLAY(std::vector<std::int32_t>& words);
// CAL..: sets the workspace calendar.
void ExecuteCALENDAR();
// WRI..: writes scalars, one a row, in free format.
void ExecuteWRITE();
void ExecuteINP();
void ExecuteREA();
void ExecuteENT();
void ExecuteINQ();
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
// DED.., SAV.., QUI..: the native data file open for editing.
void ExecuteDED();
void ExecuteSAV();
void ExecuteQUI();
// INC.. and DRE..: a workspace series into the edited file (DRE replaces).
void ExecuteSeriesToDeditFile(bool replace);
void ExecuteINC();
void ExecuteDRE();
// REN.., DEL.., CAT.., UPD.., STO.., PRT..: the series of the edited file.
void ExecuteREN();
void ExecuteDEL();
void ExecuteCAT();
void ExecuteUPD();
void ExecuteSTO();
void ExecutePRT();
// LAB.., CLA.., EQV.., CEQ..: new names for series.
void ExecuteLAB();
void ExecuteCLA();
void ExecuteEQV();
void ExecuteCEQV();
// SHO..: memory, series names or files.
void ExecuteSHO();
// CNT.., MES.., INF.., USE.. (USERMENU), DOS, DEB..: the person at the
// screen, the system and debugging aids.
void ExecuteCNT();
void ExecuteMES();
void ExecuteINF();
void ExecuteUSERMENU();
void ExecuteDOS();
void ExecuteDEB();
// MES's text with its line breaks: each pair of backslashes, else the
// blanks nearest positions 160 and 80.
std::string BreakMessageLines(std::string text);
// REL..: storage given back.
void ExecuteREL();
// REP..: the report grid.
void ExecuteREP();
// QUE.. and SEL..: values and choices asked of the user.
void ExecuteQUE();
void ExecuteSEL();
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
// UNI.., ZER.., SEA..: constant series and seasonal dummies.
void ExecuteUNITS();
void ExecuteZEROS();
void ExecuteSEASONAL();
// ACC.., LOG, EXP, SQR, MOV: one-series transformations.
void ExecuteACCUM();
void ExecuteLOG();
void ExecuteEXP();
void ExecuteSQR();
void ExecuteMOV();
// SAM..: every k-th entry. ORD..: sorting and ranks. CLE..: reset series.
void ExecuteSAM();
void ExecuteORD();
void ExecuteCLE();
// ADD, SUB, MUL, DIV: arithmetic on two series.
void ExecuteADD();
void ExecuteSUB();
void ExecuteMUL();
void ExecuteDIV();
// DIF..: differences. FIL..: filters. FMA..: weights into matrix rows.
void ExecuteDIFF();
void ExecuteFILTER();
void ExecuteFMA();
// COR..: autocorrelations of a series.
void ExecuteCORRELATE();
// CRO..: cross-correlations of two series.
void ExecuteCROSS();
// BOO..: a bootstrap sample of entry numbers.
void ExecuteBOOT();
// DEN..: kernel density or histogram of a series.
void ExecuteDENSITY();
// EIG..: eigenvalues and eigenvectors of a square matrix.
void ExecuteEIGEN();
// QZ: generalised real Schur form of a pair of matrices.
void ExecuteQZ();
// Makes the dispatcher run these handlers.
void RegisterDataInstructions();
