#pragma once
// The built-in functions that read the last regression, and the equation
// queries, for which equation 0 stands for the last regression.

// Adds them to the built-ins of the language.
void InstallRegressionFunctions();
