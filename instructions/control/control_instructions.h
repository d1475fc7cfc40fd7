#pragma once
// Handlers of the run-control and report instructions: calendar, sample,
// option defaults and environment, messages and questions to the person at
// the screen, storage and the report grid.
#include "language/statements/instruction_declaration.h"
#include <string>

// CAL..: sets the workspace calendar.
void ExecuteCALENDAR();
extern const InstructionDeclaration kCalendarDeclaration;
// SMP..: the default range of entries and its mask.
void ExecuteSMP();
extern const InstructionDeclaration kSmpDeclaration;
// DEF..: new defaults for another instruction's options.
void ExecuteDEF();
extern const InstructionDeclaration kDefDeclaration;
// ENV..: environment settings from the rest of the statement.
void ExecuteENV();
extern const InstructionDeclaration kEnvDeclaration;
// SHO..: memory, series names or files.
void ExecuteSHO();
extern const InstructionDeclaration kShoDeclaration;
// CNT.., MES.., INF.., USE.. (USERMENU), DOS, DEB..: the person at the
// screen, the system and debugging aids.
void ExecuteCNT();
extern const InstructionDeclaration kCntDeclaration;
void ExecuteMES();
extern const InstructionDeclaration kMesDeclaration;
void ExecuteINF();
extern const InstructionDeclaration kInfDeclaration;
void ExecuteUSE();
extern const InstructionDeclaration kUseDeclaration;
void ExecuteDOS();
extern const InstructionDeclaration kDosDeclaration;
void ExecuteDEB();
extern const InstructionDeclaration kDebDeclaration;
// MES's text with its line breaks: each pair of backslashes, else the
// blanks nearest positions 160 and 80.
std::string BreakMessageLines(std::string text);
// REL..: storage given back.
void ExecuteREL();
extern const InstructionDeclaration kRelDeclaration;
// REP..: the report grid.
void ExecuteREP();
extern const InstructionDeclaration kRepDeclaration;
// QUE.. and SEL..: values and choices asked of the user.
void ExecuteQUERY();
extern const InstructionDeclaration kQueryDeclaration;
void ExecuteSEL();
extern const InstructionDeclaration kSelDeclaration;
// DBO: the program's own dialog, defined, added to and shown.
void ExecuteDBO();
extern const InstructionDeclaration kDboxDeclaration;
// Makes the dispatcher run these handlers.
void RegisterControlInstructions();
// MED..: arrays shown in matrix windows to browse, edit or pick from.
void ExecuteMED();
extern const InstructionDeclaration kMeditDeclaration;
