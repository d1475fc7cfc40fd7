#pragma once
// Handlers of the equation, formula and model instructions; they take no
// arguments and read the current option and parameter arrays.
#include <cstdint>
#include <vector>

// EQUATION: terms, dependent and coefficients of an equation.
void ExecuteEQUATION();
// ASSOCIATE: coefficients, variance, residuals and formula of an equation.
void ExecuteASSOCIATE();
// FRML: a written or linear formula.
void ExecuteFRML();
// The formula of a FRML statement compiled once with its block (a formula
// of REAL values; linear forms compile nothing).
void CompileRestOfFrml(std::vector<std::int32_t>& words);
// GROUP: a model of equations, formulas and models.
void ExecuteGROUP();
// NLPAR: the optimiser settings of later estimations.
void ExecuteNLP();
// NONLIN: fills a parameter set; its items are compiled once in blocks.
void ExecuteNON();
void CompileRestOfNonlin(std::vector<std::int32_t>& words);
// MODIFY, VADD, VREPLACE: editing an equation term by term.
void ExecuteMOD();
void ExecuteVAD();
void ExecuteVREPLACE();
// SMODIFY: equations rewritten so that their errors are uncorrelated.
void ExecuteSMODIFY();
// Installs the EQUATION, FRML and MODEL values, their tables' reset and
// these handlers.
void RegisterEquationInstructions();
