#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/dedit_file.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/environment_settings.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/instruction_def.h"

namespace {

// EDIT's series window comes with the workbench; until then the table
// knows the instruction and running it raises error 1030.
#define EDIT_OPTIONS(X) \
  X(kOptMod, "MOD", kSwitchOption, 0)
constexpr InstructionDeclaration kEditDeclaration{92, "EDI", {423, 408}, ZOLT_OPTION_ROWS(EDIT_OPTIONS), {}};

}  // namespace

void RegisterDataioInstructions() {
  static const bool once = [] {
    // A full reset drops the file open for editing, unsaved.
    AddSessionResetHook(DiscardDedit);
    return true;
  }();
  (void)once;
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
  DeclareInstruction(kEditDeclaration);
  RegisterInstruction(kPrintDeclaration, ExecutePRINT);
  SetRestCompiler(kDisplayDeclaration.code, CompileDISPLAY);
}
