#pragma once
// Modified Bessel functions of the first kind.

double BesselI0(double x);
double BesselI1(double x);
// I_n(x) for n >= 0 (odd in x for odd n).
double BesselIn(int n, double x);
