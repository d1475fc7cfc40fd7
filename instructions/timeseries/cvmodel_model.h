#pragma once
// The structural covariance model CVMODEL fits: A u = B v with the
// components of v uncorrelated (the factor form), or the covariance matrix
// itself (the V form); the minus log likelihood (or log posterior) of each
// as a function of the free parameters, and its gradient.
#include <cstdint>
#include <vector>

#include "estimation/optimization/optimizer_state.h"
#include "estimation/optimization/parmset.h"
#include "instructions/timeseries/dlm_model.h"

// Treatments of the component variances D.
enum CvmodelTreatment : std::int32_t { kCvConcentrated = 1, kCvIdentity = 2, kCvMarginal = 3 };

struct CvmodelWork {
  std::int32_t n = 0;
  DlmItem a, b, v;                   // matrix formulas; words null when not given
  std::int32_t* reject = nullptr;    // REJ: non-zero rejects
  std::int32_t* onlyIf = nullptr;    // ONL: zero rejects
  std::vector<double> sigma;         // n x n by columns
  double observations = 1.0;         // T
  double dfc = 0.0;                  // degrees-of-freedom correction (MAR only)
  double priorDf = 0.0;              // PDF
  std::int32_t treatment = kCvConcentrated;
  BoundParmset* bound = nullptr;
  bool checkConstraints = false;     // derivative-free passes test the constraints themselves
  // Results of the latest factor evaluation.
  std::vector<double> F, Finv, q;
  // Scratch.
  std::vector<double> product, shifted, dF, scratch;
  std::vector<std::int32_t> pivots;
};

// Sizes the work arrays for the model's order.
void SizeCvmodelWork(CvmodelWork& w);
// Scatters x and evaluates the factor F (A, B^-1 or B^-1 A) into out;
// false when a formula has a missing element or B is singular. Errors 615
// (no array) and 605 (not n x n) are raised.
bool CvmodelFactorAt(CvmodelWork& w, const double* x, double* out);
// The V formula at x into out (n x n); false with a missing element.
bool CvmodelCovarianceAt(CvmodelWork& w, const double* x, double* out);
// Objectives (minimised; NA for a rejected point) and their gradients.
double CvmodelFactorObjective(const double* x, void* user);
void CvmodelFactorGradient(OptimizerState* state, void* user);
double CvmodelCovarianceObjective(const double* x, void* user);
void CvmodelCovarianceGradient(OptimizerState* state, void* user);
