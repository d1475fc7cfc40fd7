#pragma once
// Handlers of the instructions that make and transform series: SET and its
// kin, one- and two-series transformations, orders, differences and
// filters, new names, dummies and encoded series.
#include "language/statements/instruction_declaration.h"
#include <cstdint>
#include <vector>

// SET: a REAL series computed entry by entry.
void ExecuteSET();
extern const InstructionDeclaration kSetDeclaration;
// CSET: a COMPLEX series computed entry by entry.
void ExecuteCSET();
extern const InstructionDeclaration kCsetDeclaration;
// GSET: a series of any element type computed entry by entry.
void ExecuteGSET();
extern const InstructionDeclaration kGsetDeclaration;
void CompileGSET(std::vector<std::int32_t>& words);
// LAB.., CLA.., EQV.., CEQ..: new names for series.
void ExecuteLAB();
extern const InstructionDeclaration kLabDeclaration;
void ExecuteCLA();
extern const InstructionDeclaration kClaDeclaration;
void ExecuteEQV();
extern const InstructionDeclaration kEqvDeclaration;
void ExecuteCEQV();
extern const InstructionDeclaration kCeqvDeclaration;
// UNI.., ZER.., SEA..: constant series and seasonal dummies.
void ExecuteUNITS();
extern const InstructionDeclaration kUnitsDeclaration;
void ExecuteZEROS();
extern const InstructionDeclaration kZerosDeclaration;
void ExecuteSEA();
extern const InstructionDeclaration kSeaDeclaration;
// ACC.., LOG, EXP, SQR, MOV: one-series transformations.
void ExecuteACC();
extern const InstructionDeclaration kAccDeclaration;
void ExecuteLOG();
extern const InstructionDeclaration kLogDeclaration;
void ExecuteEXP();
extern const InstructionDeclaration kExpDeclaration;
void ExecuteSQR();
extern const InstructionDeclaration kSqrDeclaration;
void ExecuteMOV();
extern const InstructionDeclaration kMovDeclaration;
// SAM..: every k-th entry. ORD..: sorting and ranks. CLE..: reset series.
void ExecuteSAM();
extern const InstructionDeclaration kSamDeclaration;
void ExecuteORD();
extern const InstructionDeclaration kOrdDeclaration;
void ExecuteCLE();
extern const InstructionDeclaration kCleDeclaration;
// ADD, SUB, MUL, DIV: arithmetic on two series.
void ExecuteADD();
extern const InstructionDeclaration kAddDeclaration;
void ExecuteSUB();
extern const InstructionDeclaration kSubDeclaration;
void ExecuteMUL();
extern const InstructionDeclaration kMulDeclaration;
void ExecuteDIV();
extern const InstructionDeclaration kDivDeclaration;
// DIF..: differences. FIL..: filters. FMA..: weights into matrix rows.
void ExecuteDIFF();
extern const InstructionDeclaration kDiffDeclaration;
void ExecuteFILTER();
extern const InstructionDeclaration kFilterDeclaration;
void ExecuteFMA();
extern const InstructionDeclaration kFmaDeclaration;
// DUM..: intervention and calendar-window dummies.
void ExecuteDUMMY();
extern const InstructionDeclaration kDummyDeclaration;
// ENC..: series that are weighted sums of series and lags.
void ExecuteENCODE();
extern const InstructionDeclaration kEncodeDeclaration;
// Makes the dispatcher run these handlers.
void RegisterTransformInstructions();
