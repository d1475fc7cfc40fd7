#pragma once
// The option slots of GARCH, in the order of its option table.

enum GarchOption : int {
  kGarchPrint, kGarchVcv, kGarchTrace, kGarchIters, kGarchMethod, kGarchPmethod, kGarchPiters, kGarchParmset,
  kGarchCvcrit, kGarchSubiters, kGarchHessian, kGarchRobust, kGarchLags, kGarchLwindow, kGarchLwform, kGarchDamp,
  kGarchDerives, kGarchInitial, kGarchPresample, kGarchHmatrices, kGarchP, kGarchQ, kGarchDist, kGarchAsymmetric,
  kGarchShape, kGarchExp, kGarchMv, kGarchMean, kGarchHseries, kGarchResids, kGarchRvectors, kGarchRseries,
  kGarchModel, kGarchReg, kGarchXreg, kGarchEquation, kGarchCondition, kGarchVariances, kGarchI, kGarchTitle,
  kGarchMvhseries, kGarchAnalytic, kGarchCluster, kGarchHadjust, kGarchUadjust, kGarchStart, kGarchSigns,
  kGarchVech, kGarchLikelihood, kGarchFactorby, kGarchStdresids, kGarchDensity, kGarchT0, kGarchFmean, kGarchFh,
  kGarchFvariance, kGarchEngle, kGarchXbekk
};

// The METHOD choice of evaluation only.
inline constexpr int kGarchMethodEvaluate = 8;
