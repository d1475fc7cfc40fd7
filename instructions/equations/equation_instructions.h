#pragma once
// Handlers of the equation, formula and model instructions; they take no
// arguments and read the current option and parameter arrays.

// EQUATION: terms, dependent and coefficients of an equation.
void ExecuteEQUATION();
// ASSOCIATE: coefficients, variance, residuals and formula of an equation.
void ExecuteASSOCIATE();
// FRML: a written or linear formula.
void ExecuteFRML();
// GROUP: a model of equations, formulas and models.
void ExecuteGROUP();
// MODIFY, VADD, VREPLACE: editing an equation term by term.
void ExecuteMODIFY();
void ExecuteVADD();
void ExecuteVREPLACE();
// Installs the EQUATION, FRML and MODEL values, their tables' reset and
// these handlers.
void RegisterEquationInstructions();
