#pragma once
// One step of the Kalman filter on the coefficient covariance of an
// equation whose coefficients are the state.
#include <cstdint>

struct KalmanStep {
  double f = 0.0;              // out: prediction-error variance
  double v = 1.0;              // measurement variance
  double discount = 1.0;       // Sigma is divided by it first
  double* sigma = nullptr;     // packed k x k
  const double* noise = nullptr;  // packed k x k state noise added first, or null
  double* w = nullptr;         // out: Sigma x (k)
  const double* x = nullptr;   // regressors (k)
  std::int32_t k = 0;
  bool drop = false;           // remove the observation instead of adding it
};

// Sigma += noise, Sigma /= discount; for a valid observation w = Sigma x,
// f = v +- x'w and, when f > 0, Sigma -= ww'/f (adding) or += (dropping).
void KalmanCovarianceUpdate(KalmanStep& step, bool valid);
