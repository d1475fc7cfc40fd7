#pragma once
// Option slots of LINREG, in the order of its option table.

namespace linreg {

enum Option : int {
  kOptEntries = 0, kOptEquation = 1, kOptLast = 2, kOptPrint = 3, kOptVcv = 4, kOptSmpl = 5, kOptSpread = 6,
  kOptWeight = 7, kOptDfc = 8, kOptDefine = 9, kOptFrml = 10, kOptInstruments = 11, kOptWmatrix = 12,
  kOptIwmatrix = 13, kOptRobust = 14, kOptLags = 15, kOptLwindow = 16, kOptLwform = 17, kOptDamp = 18,
  kOptUnravel = 19, kOptCmoment = 20, kOptCreate = 21, kOptScale = 22, kOptCoeffs = 23, kOptCovmat = 24,
  kOptResiduals = 25, kOptRegcorr = 26, kOptTitle = 27, kOptWindow = 28, kOptOptimal = 29, kOptCluster = 30,
  kOptForm = 31, kOptZumean = 32, kOptCenter = 33, kOptZudep = 34, kOptUpdate = 35, kOptJrobust = 36,
  kOptIters = 37, kOptTrace = 38, kOptCvcrit = 39, kOptLikelihood = 40, kOptShuffle = 41,
};

}  // namespace linreg
