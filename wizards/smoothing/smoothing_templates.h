#pragma once
// The dialog templates of the differencing, equation, exponential
// smoothing and filter wizards, each after the enum of its controls by
// dialog number (the template id is the number + 1000; OK and Cancel are
// platform::kOkId and kCancelId).
#include "platform/dialogs.h"

// The input and output series in the top left corner of the differencing
// and filter dialogs.
enum SmoothingSeriesControl : int {
  kSmoothingInputLabel = 3,
  kSmoothingInput = 4,
  kSmoothingOutputLabel = 5,
  kSmoothingOutput = 6,
};

// "Differencing Data", below the input and output series.
enum DifferControl : int {
  kDifferSampleLabel = 7,  // then its note, start, spin, end, spin
  kDifferSampleNote = 8,
  kDifferStart = 9,
  kDifferStartSpin = 10,
  kDifferEnd = 11,
  kDifferEndSpin = 12,
  kDifferTypeLabel = 13,
  kDifferType = 14,
  kDifferRegularLabel = 15,
  kDifferRegular = 16,
  kDifferSeasonalLabel = 17,
  kDifferSeasonal = 18,
  kDifferFractionLabel = 19,
  kDifferFraction = 20,
  kDifferPaddingLabel = 21,
  kDifferPadding = 22,
  kDifferSpanLabel = 23,
  kDifferSpan = 24,
  kDifferControls = kDifferSpan,
};

// "Equation/FRML Creation".
enum EquationControl : int {
  kEquationKindLabel = 3,
  kEquationKind = 4,
  kEquationNameLabel = 5,
  kEquationName = 6,
  kEquationDependentLabel = 7,
  kEquationDependent = 8,
  kEquationIdentity = 9,
  kEquationVarianceLabel = 10,
  kEquationVariance = 11,
  kEquationListLabel = 12,
  kEquationList = 13,
  kEquationPick = 14,
  kEquationParametersLabel = 15,
  kEquationParameters = 16,
  kEquationControls = kEquationParameters,
};

// "Exponential Smoothing".
enum ESmoothControl : int {
  kESmoothSeriesLabel = 3,
  kESmoothSeries = 4,
  kESmoothSampleLabel = 5,  // then its note, start, spin, end, spin
  kESmoothSampleNote = 6,
  kESmoothStart = 7,
  kESmoothStartSpin = 8,
  kESmoothEnd = 9,
  kESmoothEndSpin = 10,
  kESmoothTrendGroup = 11,
  kESmoothTrendNone = 12,  // then linear, exponential, program selected
  kESmoothTrendLinear = 13,
  kESmoothTrendExponential = 14,
  kESmoothTrendSelected = 15,
  kESmoothSeasonalGroup = 16,
  kESmoothSeasonalNone = 17,  // then additive, multiplicative, program selected
  kESmoothSeasonalAdditive = 18,
  kESmoothSeasonalMultiplicative = 19,
  kESmoothSeasonalSelected = 20,
  kESmoothSpanLabel = 21,
  kESmoothSpan = 22,
  kESmoothParametersGroup = 23,
  kESmoothEstimate = 24,
  kESmoothConstrain = 25,
  kESmoothLevelLabel = 26,
  kESmoothLevel = 27,
  kESmoothTrendLabel = 28,
  kESmoothTrend = 29,
  kESmoothSeasonalLabel = 30,
  kESmoothSeasonal = 31,
  kESmoothStartOnly = 32,
  kESmoothOutputGroup = 33,
  kESmoothSmoothedLabel = 34,
  kESmoothSmoothed = 35,
  kESmoothFittedLabel = 36,
  kESmoothFitted = 37,
  kESmoothResidualsLabel = 38,
  kESmoothResiduals = 39,
  kESmoothFactorsLabel = 40,
  kESmoothFactors = 41,
  kESmoothForecastGroup = 42,
  kESmoothForecastsLabel = 43,
  kESmoothForecasts = 44,
  kESmoothStepsLabel = 45,
  kESmoothSteps = 46,
  kESmoothControls = kESmoothSteps,
};

// "Filter/Smooth Data", below the input and output series.
enum FilterControl : int {
  kFilterSampleLabel = 7,  // then its note, start, spin, end, spin
  kFilterSampleNote = 8,
  kFilterStart = 9,
  kFilterStartSpin = 10,
  kFilterEnd = 11,
  kFilterEndSpin = 12,
  kFilterTypeLabel = 13,
  kFilterType = 14,
  kFilterWidthLabel = 15,
  kFilterWidth = 16,
  kFilterByLabel = 17,
  kFilterBy = 18,
  kFilterTuningLabel = 19,
  kFilterTuning = 20,
  kFilterEndPointsLabel = 21,
  kFilterEndPoints = 22,
  kFilterRemoveTrend = 23,
  kFilterRemoveSeasonal = 24,
  kFilterWeightsLabel = 25,
  kFilterWeights = 26,
  kFilterUnitSum = 27,
  kFilterControls = kFilterUnitSum,
};

platform::DialogTemplate DifferDialogTemplate();
platform::DialogTemplate EquationDialogTemplate();
platform::DialogTemplate ESmoothDialogTemplate();
platform::DialogTemplate FilterDialogTemplate();
