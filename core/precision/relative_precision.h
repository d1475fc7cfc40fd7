#pragma once
// The relative precision shared by the numerical routines and the number
// format choosers: two values agree when they differ by no more than this
// fraction of their size. 1e-12 until the application's start-up measures
// the machine's precision (2^-52).
extern double RelativePrecision;

// Finds the machine epsilon by halving and stores it in RelativePrecision.
void MeasureRelativePrecision();

// 1 when |reference| * RelativePrecision >= |x|.
int IsNegligible(double x, double reference);
