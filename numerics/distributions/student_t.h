#pragma once
// Student's t distribution, central and non-central.

// P(|T| > |t|).
double TTestTwoTailed(double t, double nu);
// P(T <= x).
double TCdf(double x, double nu);
double TDensity(double x, double nu);
// t >= 0 with TTestTwoTailed(t, nu) = p; missing for p = 0 (infinite).
double InvTTestTwoTailed(double p, double nu);
// t with TCdf(t, nu) = p; missing for p = 0 and p = 1.
double InvTCdf(double p, double nu);
struct TTestParams {
  double nu;
  double k0;  // log of the density's constant
};
void TTestCallback(double x, double* value, double* derivative, const void* params);

// P(T <= t) for the non-central t with non-centrality delta.
double NonCentralTCdf(double t, double nu, double delta);
double NonCentralTLogDensity(double x, double nu, double delta);
double NonCentralTDensity(double x, double nu, double delta);
