#pragma once
// Handlers of the data input and output instructions: data files and the
// native file open for editing, the I/O units, values read from the input,
// and DISPLAY, WRITE and PRINT. They take no arguments and read the current
// option and parameter arrays; those that read the rest of their statement
// compile it to words first (Compile...).
#include <cstdint>
#include <vector>

// FIX arrays of texts read through the free-format reader.
void InstallFixTextReader();
// DIS.. (and ?): prints a line of values, texts and positions.
void ExecuteDISPLAY();
void CompileDISPLAY(std::vector<std::int32_t>& words);
// WRI..: writes scalars, one a row, in free format.
void ExecuteWRITE();
void ExecuteINPUT();
void ExecuteREAD();
void ExecuteENTER();
void ExecuteINQUIRE();
// DED.., SAV.., QUI..: the native data file open for editing.
void ExecuteDEDIT();
void ExecuteSAVE();
void ExecuteQUIT();
// INC.. and DRE..: a workspace series into the edited file (DRE replaces).
void ExecuteSeriesToDeditFile(bool replace);
void ExecuteINC();
void ExecuteDRE();
// REN.., DEL.., CAT.., UPD.., STO.., PRT..: the series of the edited file.
void ExecuteRENAME();
void ExecuteDELETE();
void ExecuteCATALOG();
void ExecuteUPDATE();
void ExecuteSTORE();
void ExecutePRTDATA();
// DAT..: reads series from a data file or source into the workspace.
void ExecuteDATA();
// COP..: writes workspace series to a data file.
void ExecuteCOPY();
// OPE.., CLO.., CHA.., REW.., RET and CAP: the I/O units and the input
// source.
void ExecuteOPE();
void ExecuteCLO();
void ExecuteCHA();
void ExecuteREW();
void ExecuteRET();
void ExecuteCAP();
// PRI..: series side by side, one row per entry.
void ExecutePRINT();
// Makes the dispatcher run these handlers.
void RegisterDataioInstructions();
