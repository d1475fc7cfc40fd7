#pragma once
// Generalised extreme value (GEV) and generalised Pareto (GP)
// distributions with shape k (k = 0 the limiting case), location mu and
// scale sigma, in the parameterisation z = 1 - k (x - mu)/sigma.

double GEVCdf(double x, double k, double mu, double sigma);
double LogGEVDensity(double x, double k, double mu, double sigma);
double InvGEV(double p, double k, double mu, double sigma);
double GPCdf(double x, double k, double mu, double sigma);
double LogGPDensity(double x, double k, double mu, double sigma);
double InvGP(double p, double k, double mu, double sigma);
