#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/dedit_file.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/environment_settings.h"
#include "language/statements/instruction_def.h"

namespace {
constexpr int kCodeInquire = 50;
constexpr int kCodeOpen = 66;
constexpr int kCodeClose = 67;
constexpr int kCodeChange = 68;
constexpr int kCodeCapture = 70;
constexpr int kCodeRewind = 71;
constexpr int kCodeRet = 72;
constexpr int kCodeInput = 73;
constexpr int kCodeRead = 74;
constexpr int kCodeWrite = 75;
constexpr int kCodeEnter = 76;
constexpr int kCodeData = 78;
constexpr int kCodeDedit = 79;
constexpr int kCodeSave = 80;
constexpr int kCodeQuit = 81;
constexpr int kCodeReplaceSeries = 82;
constexpr int kCodeIncludeSeries = 83;
constexpr int kCodeRename = 84;
constexpr int kCodeUpdate = 85;
constexpr int kCodeDelete = 86;
constexpr int kCodeStore = 87;
constexpr int kCodeCatalog = 88;
constexpr int kCodePrintSeries = 89;
constexpr int kCodePrint = 90;
constexpr int kCodeCopy = 91;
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
  SetInstructionHandler(kCodeDisplay, ExecuteDISPLAY);
  SetInstructionHandler(kCodeWrite, ExecuteWRITE);
  SetInstructionHandler(kCodeInput, ExecuteINPUT);
  SetInstructionHandler(kCodeRead, ExecuteREAD);
  SetInstructionHandler(kCodeEnter, ExecuteENTER);
  SetInstructionHandler(kCodeInquire, ExecuteINQUIRE);
  SetInstructionHandler(kCodeDedit, ExecuteDEDIT);
  SetInstructionHandler(kCodeSave, ExecuteSAVE);
  SetInstructionHandler(kCodeQuit, ExecuteQUIT);
  SetInstructionHandler(kCodeReplaceSeries, ExecuteDRE);
  SetInstructionHandler(kCodeIncludeSeries, ExecuteINC);
  SetInstructionHandler(kCodeRename, ExecuteRENAME);
  SetInstructionHandler(kCodeUpdate, ExecuteUPDATE);
  SetInstructionHandler(kCodeDelete, ExecuteDELETE);
  SetInstructionHandler(kCodeStore, ExecuteSTORE);
  SetInstructionHandler(kCodeCatalog, ExecuteCATALOG);
  SetInstructionHandler(kCodePrintSeries, ExecutePRTDATA);
  SetInstructionHandler(kCodeOpen, ExecuteOPE);
  SetInstructionHandler(kCodeClose, ExecuteCLO);
  SetInstructionHandler(kCodeChange, ExecuteCHA);
  SetInstructionHandler(kCodeCapture, ExecuteCAP);
  SetInstructionHandler(kCodeRewind, ExecuteREW);
  SetInstructionHandler(kCodeRet, ExecuteRET);
  SetInstructionHandler(kCodeData, ExecuteDATA);
  SetInstructionHandler(kCodeCopy, ExecuteCOPY);
  SetInstructionHandler(kCodePrint, ExecutePRINT);
  SetRestCompiler(kCodeDisplay, CompileDISPLAY);
}
