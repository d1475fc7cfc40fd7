#include "instructions/transforms/transform_instructions.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeSet = 32;
constexpr int kCodeCset = 33;
constexpr int kCodeGset = 34;
constexpr int kCodeLabel = 51;
constexpr int kCodeComplexLabel = 52;
constexpr int kCodeEquivalence = 53;
constexpr int kCodeComplexEquivalence = 54;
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
constexpr int kCodeDummy = 116;
constexpr int kCodeDiff = 119;
constexpr int kCodeFilter = 120;
constexpr int kCodeFmatrix = 121;
constexpr int kCodeEncode = 129;
}  // namespace

void RegisterTransformInstructions() {
  SetInstructionHandler(kCodeSet, ExecuteSET);
  SetInstructionHandler(kCodeCset, ExecuteCSET);
  SetInstructionHandler(kCodeGset, ExecuteGSET);
  SetInstructionHandler(kCodeLabel, ExecuteLAB);
  SetInstructionHandler(kCodeComplexLabel, ExecuteCLA);
  SetInstructionHandler(kCodeEquivalence, ExecuteEQV);
  SetInstructionHandler(kCodeComplexEquivalence, ExecuteCEQV);
  SetInstructionHandler(kCodeUnits, ExecuteUNITS);
  SetInstructionHandler(kCodeZeros, ExecuteZEROS);
  SetInstructionHandler(kCodeSeasonal, ExecuteSEA);
  SetInstructionHandler(kCodeAccum, ExecuteACC);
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
  SetInstructionHandler(kCodeDummy, ExecuteDUMMY);
  SetInstructionHandler(kCodeEncode, ExecuteENCODE);
  SetRestCompiler(kCodeGset, CompileGSET);
}
