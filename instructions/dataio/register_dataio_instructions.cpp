/*
 * Connects the data instructions to the interpreter at start-up by pairing each declaration, which
 * describes an instruction's fields, with the function that executes it. It also installs what
 * other parts call back into: a session reset hook, an opener for data files and a text reader.
 * DISPLAY gets a compiler for the rest of its line as well.
 */
#include "core/app/start_up_code.h"
#include "dataio/dedit_file.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/dedit_edit_instruction.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/environment_settings.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/instruction_def.h"

ZOLT_START_UP_CODE void RegisterDataioInstructions() {
  // The static's initializer runs on the first call alone, so calling this function again does not
  // add a second reset hook. The registrations below are outside it and run on every call.
  static const bool once = [] {
    // A full reset drops the file open for editing, unsaved.
    AddSessionResetHook(DiscardDedit);
    return true;
  }();
  (void)once;
  // The opener passes on just the name; both switches of OpenDeditFile are fixed at false here.
  SetDataFileOpener([](const std::string& name) { OpenDeditFile(name, false, false); });
  InstallFixTextReader();
  RegisterInstruction(kDisplayDeclaration, ExecuteDISPLAY);
  RegisterInstruction(kWriteDeclaration, ExecuteWRITE);
  RegisterInstruction(kInputDeclaration, ExecuteINPUT);
  RegisterInstruction(kReadDeclaration, ExecuteREAD);
  RegisterInstruction(kEnterDeclaration, ExecuteENTER);
  RegisterInstruction(kInquireDeclaration, ExecuteINQUIRE);
  RegisterInstruction(kDeditDeclaration, ExecuteDEDIT);
  RegisterInstruction(kSaveDeclaration, ExecuteSAVE);
  RegisterInstruction(kQuitDeclaration, ExecuteQUIT);
  RegisterInstruction(kDreDeclaration, ExecuteDRE);
  RegisterInstruction(kIncDeclaration, ExecuteINC);
  RegisterInstruction(kRenameDeclaration, ExecuteRENAME);
  RegisterInstruction(kUpdateDeclaration, ExecuteUPDATE);
  RegisterInstruction(kDeleteDeclaration, ExecuteDELETE);
  RegisterInstruction(kStoreDeclaration, ExecuteSTORE);
  RegisterInstruction(kCatalogDeclaration, ExecuteCATALOG);
  RegisterInstruction(kPrtdataDeclaration, ExecutePRTDATA);
  RegisterInstruction(kOpeDeclaration, ExecuteOPE);
  RegisterInstruction(kCloDeclaration, ExecuteCLO);
  RegisterInstruction(kChaDeclaration, ExecuteCHA);
  RegisterInstruction(kCapDeclaration, ExecuteCAP);
  RegisterInstruction(kRewDeclaration, ExecuteREW);
  RegisterInstruction(kRetDeclaration, ExecuteRET);
  RegisterInstruction(kDataDeclaration, ExecuteDATA);
  RegisterInstruction(kCopyDeclaration, ExecuteCOPY);
  RegisterInstruction(kEditDeclaration, ExecuteEDIT);
  // A new instruction needs its own line here, with the declaration and function that belong
  // together.
  RegisterInstruction(kPrintDeclaration, ExecutePRINT);
  // Keyed by the code in the declaration, so it stays in step if that code changes.
  SetRestCompiler(kDisplayDeclaration.code, CompileDISPLAY);
}
