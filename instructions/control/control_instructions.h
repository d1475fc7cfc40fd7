#pragma once
// Handlers of the run-control and report instructions: calendar, sample,
// option defaults and environment, messages and questions to the person at
// the screen, storage and the report grid.
#include <string>

// CAL..: sets the workspace calendar.
void ExecuteCALENDAR();
// SMP..: the default range of entries and its mask.
void ExecuteSMP();
// DEF..: new defaults for another instruction's options.
void ExecuteDEF();
// ENV..: environment settings from the rest of the statement.
void ExecuteENV();
// SHO..: memory, series names or files.
void ExecuteSHO();
// CNT.., MES.., INF.., USE.. (USERMENU), DOS, DEB..: the person at the
// screen, the system and debugging aids.
void ExecuteCNT();
void ExecuteMES();
void ExecuteINF();
void ExecuteUSE();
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
void ExecuteQUERY();
void ExecuteSEL();
// Makes the dispatcher run these handlers.
void RegisterControlInstructions();
