#pragma once
// Handlers of the instructions that make and transform series: SET and its
// kin, one- and two-series transformations, orders, differences and
// filters, new names, dummies and encoded series.
#include <cstdint>
#include <vector>

// SET: a REAL series computed entry by entry.
void ExecuteSET();
// CSET: a COMPLEX series computed entry by entry.
void ExecuteCSET();
// GSET: a series of any element type computed entry by entry.
void ExecuteGSET();
void CompileGSET(std::vector<std::int32_t>& words);
// LAB.., CLA.., EQV.., CEQ..: new names for series.
void ExecuteLAB();
void ExecuteCLA();
void ExecuteEQV();
void ExecuteCEQV();
// UNI.., ZER.., SEA..: constant series and seasonal dummies.
void ExecuteUNITS();
void ExecuteZEROS();
void ExecuteSEA();
// ACC.., LOG, EXP, SQR, MOV: one-series transformations.
void ExecuteACC();
void ExecuteLOG();
void ExecuteEXP();
void ExecuteSQR();
void ExecuteMOV();
// SAM..: every k-th entry. ORD..: sorting and ranks. CLE..: reset series.
void ExecuteSAM();
void ExecuteORD();
void ExecuteCLE();
// ADD, SUB, MUL, DIV: arithmetic on two series.
void ExecuteADD();
void ExecuteSUB();
void ExecuteMUL();
void ExecuteDIV();
// DIF..: differences. FIL..: filters. FMA..: weights into matrix rows.
void ExecuteDIFF();
void ExecuteFILTER();
void ExecuteFMA();
// DUM..: intervention and calendar-window dummies.
void ExecuteDUMMY();
// ENC..: series that are weighted sums of series and lags.
void ExecuteENCODE();
// Makes the dispatcher run these handlers.
void RegisterTransformInstructions();
