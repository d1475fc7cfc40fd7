#pragma once
// The first try of a fresh normal draw of DrawNormalsEach that would
// start at each of n uniforms U[p] (its interval and position from U[p],
// its first comparison against U[p + 1]): the threshold t[p] that
// U[p + 1] must reach, and the magnitude x[p] = a - w it gives then. Two
// ways with the same values: FirstTriesWide answers false, filling
// nothing, on a processor without AVX2.
void FirstTriesNarrow(const double* U, int n, double* t, double* x);
bool FirstTriesWide(const double* U, int n, double* t, double* x);
