#include "instructions/data/data_instructions.h"
#include "instructions/data/dedit_file.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/environment_settings.h"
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
constexpr int kCodeLabel = 51;
constexpr int kCodeComplexLabel = 52;
constexpr int kCodeEquivalence = 53;
constexpr int kCodeComplexEquivalence = 54;
constexpr int kCodeShow = 56;
constexpr int kCodeContinue = 58;
constexpr int kCodeRelease = 59;
constexpr int kCodeDebug = 60;
constexpr int kCodeMessage = 61;
constexpr int kCodeUserMenu = 62;
constexpr int kCodeInfoBox = 63;
constexpr int kCodeDos = 64;
constexpr int kCodeReport = 65;
constexpr int kCodeWrite = 75;
constexpr int kCodeQuery = 77;
constexpr int kCodeSelect = 95;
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
constexpr int kCodeOpen = 66;
constexpr int kCodeClose = 67;
constexpr int kCodeChange = 68;
constexpr int kCodeCapture = 70;
constexpr int kCodeRewind = 71;
constexpr int kCodeRet = 72;
constexpr int kCodeData = 78;
constexpr int kCodeCopy = 91;
constexpr int kCodeSst = 44;
constexpr int kCodePrint = 90;
constexpr int kCodeStats = 108;
constexpr int kCodeExtremum = 109;
constexpr int kCodeMovingWindow = 110;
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
  static const bool once = [] {
    // A full reset drops the file open for editing, unsaved.
    AddSessionResetHook(DiscardDedit);
    return true;
  }();
  (void)once;
  SetDataFileOpener([](const std::string& name) { OpenDeditFile(name, false, false); });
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
  SetInstructionHandler(kCodeLabel, ExecuteLAB);
  SetInstructionHandler(kCodeComplexLabel, ExecuteCLA);
  SetInstructionHandler(kCodeEquivalence, ExecuteEQV);
  SetInstructionHandler(kCodeComplexEquivalence, ExecuteCEQV);
  SetInstructionHandler(kCodeShow, ExecuteSHO);
  SetInstructionHandler(kCodeContinue, ExecuteCNT);
  SetInstructionHandler(kCodeRelease, ExecuteREL);
  SetInstructionHandler(kCodeDebug, ExecuteDEB);
  SetInstructionHandler(kCodeMessage, ExecuteMES);
  SetInstructionHandler(kCodeUserMenu, ExecuteUSERMENU);
  SetInstructionHandler(kCodeInfoBox, ExecuteINF);
  SetInstructionHandler(kCodeDos, ExecuteDOS);
  SetInstructionHandler(kCodeReport, ExecuteREP);
  SetInstructionHandler(kCodeQuery, ExecuteQUE);
  SetInstructionHandler(kCodeSelect, ExecuteSEL);
  SetInstructionHandler(kCodeDedit, ExecuteDED);
  SetInstructionHandler(kCodeSave, ExecuteSAV);
  SetInstructionHandler(kCodeQuit, ExecuteQUI);
  SetInstructionHandler(kCodeReplaceSeries, ExecuteDRE);
  SetInstructionHandler(kCodeIncludeSeries, ExecuteINC);
  SetInstructionHandler(kCodeRename, ExecuteREN);
  SetInstructionHandler(kCodeUpdate, ExecuteUPD);
  SetInstructionHandler(kCodeDelete, ExecuteDEL);
  SetInstructionHandler(kCodeStore, ExecuteSTO);
  SetInstructionHandler(kCodeCatalog, ExecuteCAT);
  SetInstructionHandler(kCodePrintSeries, ExecutePRT);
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
