/*
 * Connects instruction codes with the functions that carry them out, by filling the dispatcher's
 * tables. A handler is stored under its code, and three instructions also store a compiler for the
 * rest of their statement under the same code. RegisterDataInstructions has to run before the
 * dispatcher meets one of these instructions.
 */
#include "instructions/data/data_instructions.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/instruction_def.h"

namespace {
// The code is the sole link between an instruction and its handler, so these numbers must agree
// with those the rest of the interpreter uses. They all differ; a repeated one would give two
// handlers the same place.
constexpr int kCodeElementWise = 31;
constexpr int kCodeSet = 32;
constexpr int kCodeCset = 33;
constexpr int kCodeGset = 34;
constexpr int kCodeCalendar = 46;
constexpr int kCodeSmpl = 49;
constexpr int kCodeDefault = 55;
constexpr int kCodeEnvironment = 57;
constexpr int kCodeOpen = 66;
constexpr int kCodeClose = 67;
constexpr int kCodeChange = 68;
constexpr int kCodeCapture = 70;
constexpr int kCodeRewind = 71;
constexpr int kCodeRet = 72;
constexpr int kCodeWrite = 75;
constexpr int kCodeData = 78;
constexpr int kCodeCopy = 91;
constexpr int kCodeSst = 44;
constexpr int kCodePrint = 90;
constexpr int kCodeStats = 108;
constexpr int kCodeExtremum = 109;
constexpr int kCodeMovingWindow = 110;
constexpr int kCodeCorrelate = 117;
constexpr int kCodeCross = 118;
constexpr int kCodeBoot = 122;
constexpr int kCodeDensity = 124;
}  // namespace

void RegisterDataInstructions() {
  // kCodeDisplay is not among the constants above; it comes from the included headers.
  SetInstructionHandler(kCodeDisplay, ExecuteDISPLAY);
  SetInstructionHandler(kCodeWrite, ExecuteWRITE);
  SetInstructionHandler(kCodeElementWise, ExecuteEWI);
  SetInstructionHandler(kCodeSet, ExecuteSET);
  SetInstructionHandler(kCodeCset, ExecuteCSET);
  SetInstructionHandler(kCodeGset, ExecuteGSET);
  SetInstructionHandler(kCodeCalendar, ExecuteCALENDAR);
  SetInstructionHandler(kCodeSmpl, ExecuteSMP);
  SetInstructionHandler(kCodeDefault, ExecuteDEF);
  SetInstructionHandler(kCodeEnvironment, ExecuteENV);
  SetInstructionHandler(kCodeOpen, ExecuteOPEN);
  SetInstructionHandler(kCodeClose, ExecuteCLOSE);
  SetInstructionHandler(kCodeChange, ExecuteCHANGE);
  SetInstructionHandler(kCodeCapture, ExecuteCAP);
  SetInstructionHandler(kCodeRewind, ExecuteREWIND);
  SetInstructionHandler(kCodeRet, ExecuteRET);
  SetInstructionHandler(kCodeData, ExecuteDATA);
  SetInstructionHandler(kCodeCopy, ExecuteCOPY);
  SetInstructionHandler(kCodeSst, ExecuteSST);
  SetInstructionHandler(kCodePrint, ExecutePRINT);
  SetInstructionHandler(kCodeStats, ExecuteSTATS);
  SetInstructionHandler(kCodeExtremum, ExecuteEXTREMUM);
  SetInstructionHandler(kCodeMovingWindow, ExecuteMVS);
  SetInstructionHandler(kCodeCorrelate, ExecuteCORRELATE);
  SetInstructionHandler(kCodeCross, ExecuteCROSS);
  SetInstructionHandler(kCodeBoot, ExecuteBOOT);
  SetInstructionHandler(kCodeDensity, ExecuteDENSITY);
  // These compilers turn the rest of a statement into 32-bit words, so a change to the words one
  // of them writes must be matched in the handler that reads them. SET has no entry here because
  // its handler compiles the formula from parameter 4 itself.
  SetRestCompiler(kCodeDisplay, CompileDISPLAY);
  SetRestCompiler(kCodeElementWise, CompileEWI);
  SetRestCompiler(kCodeGset, CompileGSET);
}
