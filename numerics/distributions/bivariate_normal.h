#pragma once
// P(X <= x, Y <= y) for standard normals X, Y with correlation rho.
double BivariateNormalCdf(double x, double y, double rho);
