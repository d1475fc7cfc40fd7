/*
 * Ties each control instruction's declaration to the function that carries it out, in one start-up
 * function that has to name an instruction before it belongs to this group.
 */
#include "core/app/start_up_code.h"
#include "instructions/control/control_instructions.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/instruction_declaration.h"

ZOLT_START_UP_CODE void RegisterControlInstructions() {
  RegisterInstruction(kCalendarDeclaration, ExecuteCALENDAR);
  RegisterInstruction(kSmpDeclaration, ExecuteSMP);
  RegisterInstruction(kDefDeclaration, ExecuteDEF);
  RegisterInstruction(kEnvDeclaration, ExecuteENV);
  RegisterInstruction(kShoDeclaration, ExecuteSHO);
  RegisterInstruction(kCntDeclaration, ExecuteCNT);
  RegisterInstruction(kRelDeclaration, ExecuteREL);
  RegisterInstruction(kDebDeclaration, ExecuteDEB);
  RegisterInstruction(kMesDeclaration, ExecuteMES);
  RegisterInstruction(kUseDeclaration, ExecuteUSE);
  RegisterInstruction(kInfDeclaration, ExecuteINF);
  RegisterInstruction(kDosDeclaration, ExecuteDOS);
  RegisterInstruction(kRepDeclaration, ExecuteREP);
  // ExecuteQUERY reads its options by indexes generated from the same list as kQueryDeclaration,
  // so a function must stay paired with its own declaration.
  RegisterInstruction(kQueryDeclaration, ExecuteQUERY);
  RegisterInstruction(kSelDeclaration, ExecuteSEL);
  RegisterInstruction(kDboxDeclaration, ExecuteDBO);
  RegisterInstruction(kMeditDeclaration, ExecuteMED);
}
