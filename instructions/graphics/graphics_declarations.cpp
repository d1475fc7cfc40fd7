// The graphics instructions' table rows; each row and its handler live
// in a file of their own.
#include "core/app/start_up_code.h"
#include "instructions/graphics/graphics_instructions.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/instruction_declaration.h"

ZOLT_START_UP_CODE void RegisterGraphicsInstructions() {
  RegisterGrparmInstruction();
  RegisterInstruction(kGsaveDeclaration, ExecuteGSAVE);
  RegisterInstruction(kGraphDeclaration, ExecuteGRAPH);
  RegisterInstruction(kScatterDeclaration, ExecuteSCATTER);
  RegisterInstruction(kSpgraphDeclaration, ExecuteSPGRAPH);
  RegisterInstruction(kGrtextDeclaration, ExecuteGRT);
  RegisterInstruction(kGcontourDeclaration, ExecuteGCO);
  RegisterInstruction(kGboxDeclaration, ExecuteGBO);
}
