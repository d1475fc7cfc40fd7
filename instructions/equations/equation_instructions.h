#pragma once
// Handlers of the equation, formula and model instructions; they take no
// arguments and read the current option and parameter arrays.
#include "language/statements/instruction_declaration.h"
#include <cstdint>
#include <vector>

// EQUATION: terms, dependent and coefficients of an equation.
void ExecuteEQUATION();
extern const InstructionDeclaration kEquationDeclaration;
// ASSOCIATE: coefficients, variance, residuals and formula of an equation.
void ExecuteASSOCIATE();
extern const InstructionDeclaration kAssociateDeclaration;
// FRML: a written or linear formula.
void ExecuteFRML();
extern const InstructionDeclaration kFrmlDeclaration;
// The formula of a FRML statement compiled once with its block (a formula
// of REAL values; linear forms compile nothing).
void CompileRestOfFrml(std::vector<std::int32_t>& words);
// GROUP: a model of equations, formulas and models.
void ExecuteGROUP();
extern const InstructionDeclaration kGroupDeclaration;
// NLPAR: the optimiser settings of later estimations.
void ExecuteNLP();
extern const InstructionDeclaration kNlpDeclaration;
// NONLIN: fills a parameter set; its items are compiled once in blocks.
void ExecuteNON();
extern const InstructionDeclaration kNonDeclaration;
void CompileRestOfNonlin(std::vector<std::int32_t>& words);
// MODIFY, VADD, VREPLACE: editing an equation term by term.
void ExecuteMOD();
extern const InstructionDeclaration kModDeclaration;
void ExecuteVAD();
extern const InstructionDeclaration kVadDeclaration;
void ExecuteVREPLACE();
extern const InstructionDeclaration kVreplaceDeclaration;
// SMODIFY: equations rewritten so that their errors are uncorrelated.
void ExecuteSMODIFY();
extern const InstructionDeclaration kSmodifyDeclaration;
// Installs the EQUATION, FRML and MODEL values, their tables' reset and
// these handlers.
void RegisterEquationInstructions();
