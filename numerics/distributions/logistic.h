#pragma once
// The logistic function and the log of the logistic CDF.

// 1/(1 + b exp(-x)).
double LogisticFunction(double x, double b);
// 1 / (1 + exp(-q)) without overflow.
double LogisticCdf(double q);
// log(1/(1 + exp(-x))).
double LogLogisticCdf(double x);
