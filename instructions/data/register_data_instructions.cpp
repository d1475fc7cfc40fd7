#include "instructions/data/data_instructions.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/instruction_def.h"

namespace {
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
constexpr int kCodeUnits = 97;
constexpr int kCodeZeros = 98;
constexpr int kCodeSeasonal = 99;
constexpr int kCodeAccum = 100;
constexpr int kCodeLog = 101;
constexpr int kCodeExp = 102;
constexpr int kCodeSqrt = 103;
constexpr int kCodeMove = 104;
constexpr int kCodeSample = 105;
constexpr int kCodeOrder = 106;
constexpr int kCodeAdd = 111;
constexpr int kCodeSubtract = 112;
constexpr int kCodeMultiply = 113;
constexpr int kCodeDivide = 114;
constexpr int kCodeClear = 115;
constexpr int kCodeDiff = 119;
constexpr int kCodeFilter = 120;
constexpr int kCodeFmatrix = 121;
}  // namespace

void RegisterDataInstructions() {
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
  SetInstructionHandler(kCodeUnits, ExecuteUNITS);
  SetInstructionHandler(kCodeZeros, ExecuteZEROS);
  SetInstructionHandler(kCodeSeasonal, ExecuteSEASONAL);
  SetInstructionHandler(kCodeAccum, ExecuteACCUM);
  SetInstructionHandler(kCodeLog, ExecuteLOG);
  SetInstructionHandler(kCodeExp, ExecuteEXP);
  SetInstructionHandler(kCodeSqrt, ExecuteSQR);
  SetInstructionHandler(kCodeMove, ExecuteMOV);
  SetInstructionHandler(kCodeSample, ExecuteSAM);
  SetInstructionHandler(kCodeOrder, ExecuteORD);
  SetInstructionHandler(kCodeAdd, ExecuteADD);
  SetInstructionHandler(kCodeSubtract, ExecuteSUB);
  SetInstructionHandler(kCodeMultiply, ExecuteMUL);
  SetInstructionHandler(kCodeDivide, ExecuteDIV);
  SetInstructionHandler(kCodeClear, ExecuteCLE);
  SetInstructionHandler(kCodeDiff, ExecuteDIFF);
  SetInstructionHandler(kCodeFilter, ExecuteFILTER);
  SetInstructionHandler(kCodeFmatrix, ExecuteFMA);
  SetRestCompiler(kCodeDisplay, CompileDISPLAY);
  SetRestCompiler(kCodeElementWise, CompileEWI);
  SetRestCompiler(kCodeGset, CompileGSET);
}
