/*
 * Pairs the declarations of the transformation instructions, which hold code, name, fields and
 * options, with the functions that carry them out. One start-up function does this in a single
 * pass, and GSET gets a second entry for the compiler of its formula.
 */
#include "core/app/start_up_code.h"
#include "instructions/transforms/transform_instructions.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"

ZOLT_START_UP_CODE void RegisterTransformInstructions() {
  RegisterInstruction(kSetDeclaration, ExecuteSET);
  RegisterInstruction(kCsetDeclaration, ExecuteCSET);
  RegisterInstruction(kGsetDeclaration, ExecuteGSET);
  RegisterInstruction(kLabDeclaration, ExecuteLAB);
  RegisterInstruction(kClaDeclaration, ExecuteCLA);
  RegisterInstruction(kEqvDeclaration, ExecuteEQV);
  RegisterInstruction(kCeqvDeclaration, ExecuteCEQV);
  RegisterInstruction(kUnitsDeclaration, ExecuteUNITS);
  RegisterInstruction(kZerosDeclaration, ExecuteZEROS);
  RegisterInstruction(kSeaDeclaration, ExecuteSEA);
  RegisterInstruction(kAccDeclaration, ExecuteACC);
  RegisterInstruction(kLogDeclaration, ExecuteLOG);
  RegisterInstruction(kExpDeclaration, ExecuteEXP);
  RegisterInstruction(kSqrDeclaration, ExecuteSQR);
  RegisterInstruction(kMovDeclaration, ExecuteMOV);
  RegisterInstruction(kSamDeclaration, ExecuteSAM);
  RegisterInstruction(kOrdDeclaration, ExecuteORD);
  RegisterInstruction(kAddDeclaration, ExecuteADD);
  RegisterInstruction(kSubDeclaration, ExecuteSUB);
  RegisterInstruction(kMulDeclaration, ExecuteMUL);
  RegisterInstruction(kDivDeclaration, ExecuteDIV);
  RegisterInstruction(kCleDeclaration, ExecuteCLE);
  RegisterInstruction(kDiffDeclaration, ExecuteDIFF);
  RegisterInstruction(kFilterDeclaration, ExecuteFILTER);
  RegisterInstruction(kFmaDeclaration, ExecuteFMA);
  RegisterInstruction(kDummyDeclaration, ExecuteDUMMY);
  RegisterInstruction(kEncodeDeclaration, ExecuteENCODE);
  // GSET declares its formula only as the rest of the statement, because the type to compile it
  // for is the element type of its target. CompileGSET finds that type through parameter 1, so the
  // row above is not enough for compiled blocks.
  SetRestCompiler(kGsetDeclaration.code, CompileGSET);
}
