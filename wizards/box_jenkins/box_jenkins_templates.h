#pragma once
// The dialog templates of the Box-Jenkins wizard and of its
// "Transfer/Intervention Item" dialog, each after the enum of its controls
// by dialog number (the template id is the number + 1000; OK and Cancel
// are platform::kOkId and kCancelId).
#include "platform/dialogs.h"

// "Box-Jenkins".
enum BoxJenkControl : int {
  kBoxJenkSeriesLabel = 3,
  kBoxJenkSeries = 4,
  kBoxJenkSampleLabel = 5,
  kBoxJenkSampleNote = 6,
  kBoxJenkStart = 7,
  kBoxJenkStartSpin = 8,
  kBoxJenkEnd = 9,
  kBoxJenkEndSpin = 10,
  kBoxJenkDifferencingGroup = 11,
  kBoxJenkNoDifferencing = 12,  // the five differencing choices in their order
  kBoxJenkOneRegular = 13,
  kBoxJenkTwoRegular = 14,
  kBoxJenkOneSeasonal = 15,
  kBoxJenkRegularAndSeasonal = 16,
  kBoxJenkNoConstant = 17,  // the three constant choices in their order
  kBoxJenkEstimatedConstant = 18,
  kBoxJenkRemoveMean = 19,
  kBoxJenkEstimationGroup = 20,
  kBoxJenkLeastSquares = 21,
  kBoxJenkMaximumLikelihood = 22,
  kBoxJenkArmaGroup = 23,
  kBoxJenkArCount = 24,  // each ARMA part: count, its spin, label, specific lags
  kBoxJenkArSpin = 25,
  kBoxJenkArLabel = 26,
  kBoxJenkArLags = 27,
  kBoxJenkMaCount = 28,
  kBoxJenkMaSpin = 29,
  kBoxJenkMaLabel = 30,
  kBoxJenkMaLags = 31,
  kBoxJenkSarCount = 32,
  kBoxJenkSarSpin = 33,
  kBoxJenkSarLabel = 34,
  kBoxJenkSarLags = 35,
  kBoxJenkSmaCount = 36,
  kBoxJenkSmaSpin = 37,
  kBoxJenkSmaLabel = 38,
  kBoxJenkSmaLags = 39,
  kBoxJenkCountsNote = 40,
  kBoxJenkLagsNote = 41,
  kBoxJenkClearSettings = 42,
  kBoxJenkResidualsLabel = 43,
  kBoxJenkResiduals = 44,
  kBoxJenkDefineEquationLabel = 45,
  kBoxJenkDefineEquation = 46,
  kBoxJenkOtherInputs = 47,
  kBoxJenkTransferLabel = 48,
  kBoxJenkTransferList = 49,
  kBoxJenkAddTransfer = 50,
  kBoxJenkRemoveTransfer = 51,
  kBoxJenkRegressorsLabel = 52,
  kBoxJenkRegressors = 53,
  kBoxJenkEditRegressors = 54,
  kBoxJenkGlsOptions = 55,
  kBoxJenkApplyDifferences = 56,
  kBoxJenkControls = kBoxJenkApplyDifferences,
};

// "Transfer/Intervention Item".
enum BJTransferControl : int {
  kBJTransferSeriesLabel = 3,
  kBJTransferSeries = 4,
  kBJTransferNumeratorLabel = 5,
  kBJTransferNumerator = 6,
  kBJTransferNumeratorSpin = 7,
  kBJTransferDenominatorLabel = 8,
  kBJTransferDenominator = 9,
  kBJTransferDenominatorSpin = 10,
  kBJTransferDelayLabel = 11,
  kBJTransferDelay = 12,
  kBJTransferDelaySpin = 13,
  kBJTransferControls = kBJTransferDelaySpin,
};

platform::DialogTemplate BoxJenkDialogTemplate();
platform::DialogTemplate BJTransferDialogTemplate();
