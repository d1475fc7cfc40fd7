/*
 * Pairs each instruction for VAR systems with a function that executes it and a constant that
 * declares it. The functions take no arguments and return nothing, so their input and results have
 * to pass through state outside these signatures.
 */
#pragma once
// The instructions of VAR systems: the SYSTEM ... END(SYSTEM) block that
// defines a system, ESTIMATE and KALMAN.
#include "language/statements/instruction_declaration.h"

void ExecuteSYSTEM();
// A const object has internal linkage by default, so its defining file must see this extern
// declaration.
extern const InstructionDeclaration kSystemDeclaration;
void ExecuteVARIABLES();
extern const InstructionDeclaration kVariablesDeclaration;
void ExecuteLAGS();
extern const InstructionDeclaration kLagsDeclaration;
void ExecuteDET();
extern const InstructionDeclaration kDetDeclaration;
void ExecuteSPECIFY();
extern const InstructionDeclaration kSpecifyDeclaration;
void ExecuteKFSET();
extern const InstructionDeclaration kKfsetDeclaration;
void ExecuteTVARYING();
extern const InstructionDeclaration kTvaryingDeclaration;
void ExecuteENDSYSTEM();
extern const InstructionDeclaration kEndsystemDeclaration;
void ExecuteECT();
extern const InstructionDeclaration kEctDeclaration;
void ExecuteESTIMATE();
extern const InstructionDeclaration kEstimateDeclaration;
void ExecuteKALMAN();
extern const InstructionDeclaration kKalmanDeclaration;

void RegisterVarInstructions();
