#pragma once
// Handlers of the data input and output instructions: data files and the
// native file open for editing, the I/O units, values read from the input,
// and DISPLAY, WRITE and PRINT. They take no arguments and read the current
// option and parameter arrays; those that read the rest of their statement
// compile it to words first (Compile...).
#include "language/statements/instruction_declaration.h"
#include <cstdint>
#include <vector>

// FIX arrays of texts read through the free-format reader.
void InstallFixTextReader();
// DIS.. (and ?): prints a line of values, texts and positions.
void ExecuteDISPLAY();
extern const InstructionDeclaration kDisplayDeclaration;
void CompileDISPLAY(std::vector<std::int32_t>& words);
// WRI..: writes scalars, one a row, in free format.
void ExecuteWRITE();
extern const InstructionDeclaration kWriteDeclaration;
void ExecuteINPUT();
extern const InstructionDeclaration kInputDeclaration;
void ExecuteREAD();
extern const InstructionDeclaration kReadDeclaration;
void ExecuteENTER();
extern const InstructionDeclaration kEnterDeclaration;
void ExecuteINQUIRE();
extern const InstructionDeclaration kInquireDeclaration;
// DED.., SAV.., QUI..: the native data file open for editing.
void ExecuteDEDIT();
extern const InstructionDeclaration kDeditDeclaration;
void ExecuteSAVE();
extern const InstructionDeclaration kSaveDeclaration;
void ExecuteQUIT();
extern const InstructionDeclaration kQuitDeclaration;
// INC.. and DRE..: a workspace series into the edited file (DRE replaces).
void ExecuteSeriesToDeditFile(bool replace);
void ExecuteINC();
extern const InstructionDeclaration kIncDeclaration;
void ExecuteDRE();
extern const InstructionDeclaration kDreDeclaration;
// REN.., DEL.., CAT.., UPD.., STO.., PRT..: the series of the edited file.
void ExecuteRENAME();
extern const InstructionDeclaration kRenameDeclaration;
void ExecuteDELETE();
extern const InstructionDeclaration kDeleteDeclaration;
void ExecuteCATALOG();
extern const InstructionDeclaration kCatalogDeclaration;
void ExecuteUPDATE();
extern const InstructionDeclaration kUpdateDeclaration;
void ExecuteSTORE();
extern const InstructionDeclaration kStoreDeclaration;
void ExecutePRTDATA();
extern const InstructionDeclaration kPrtdataDeclaration;
// DAT..: reads series from a data file or source into the workspace.
void ExecuteDATA();
extern const InstructionDeclaration kDataDeclaration;
// COP..: writes workspace series to a data file.
void ExecuteCOPY();
extern const InstructionDeclaration kCopyDeclaration;
// OPE.., CLO.., CHA.., REW.., RET and CAP: the I/O units and the input
// source.
void ExecuteOPE();
extern const InstructionDeclaration kOpeDeclaration;
void ExecuteCLO();
extern const InstructionDeclaration kCloDeclaration;
void ExecuteCHA();
extern const InstructionDeclaration kChaDeclaration;
void ExecuteREW();
extern const InstructionDeclaration kRewDeclaration;
void ExecuteRET();
extern const InstructionDeclaration kRetDeclaration;
void ExecuteCAP();
extern const InstructionDeclaration kCapDeclaration;
// PRI..: series side by side, one row per entry.
void ExecutePRINT();
extern const InstructionDeclaration kPrintDeclaration;
// Makes the dispatcher run these handlers.
void RegisterDataioInstructions();
