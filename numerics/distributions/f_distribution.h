#pragma once
// The F distribution.

// P(F(df1, df2) > f); a missing df2 gives the limiting chi-square tail of df1 f.
double FTestTail(double f, double df1, double df2);
// f with FTestTail(f, df1, df2) = p, for 0 < p < 1.
double InvFTest(double p, double df1, double df2);
struct FTestParams {
  double df1, df2;
  double k0;  // log of the density's constant
};
void FTestCallback(double x, double* value, double* derivative, const void* params);
