#pragma once
// The dialogs of the VAR setup, VAR forecast and single-equation forecast
// wizards, each after the enum of its controls by dialog number (the
// template id is the number + 1000; OK and Cancel are platform::kOkId and
// kCancelId).
#include "platform/dialogs.h"

// "VAR Wizard".
enum VARControl : int {
  kVARModelNameLabel = 3,
  kVARModelName = 4,
  kVARVariablesLabel = 5,
  kVARVariables = 6,
  kVAREditVariables = 7,
  kVARDeterministicLabel = 8,
  kVARDeterministic = 9,
  kVAREditDeterministic = 10,
  kVARLagsLabel = 11,
  kVARLags = 12,
  kVARActionLabel = 13,
  kVARAction = 14,
  kVARModelTypeLabel = 15,
  kVARModelType = 16,
  kVARSampleLabel = 17,  // then its note, start, spin, end, spin
  kVARSampleNote = 18,
  kVARStart = 19,
  kVARStartSpin = 20,
  kVAREnd = 21,
  kVAREndSpin = 22,
  kVARTightnessLabel = 23,
  kVARTightness = 24,
  kVAROtherTightnessLabel = 25,
  kVAROtherTightness = 26,
  kVARMeanLabel = 27,
  kVARMean = 28,
  kVARDecayTypeLabel = 29,
  kVARDecayType = 30,
  kVARDecayLabel = 31,
  kVARDecay = 32,
  kVARRangeFirst = kVARSampleLabel,  // the sample's controls
  kVARRangeLast = kVAREndSpin,
  kVARBayesFirst = kVARTightnessLabel,  // the Bayesian prior's controls
  kVARBayesLast = kVARDecayType,
  kVARControls = kVARDecay,
};

// "Linear Systems Forecasts".
enum VARForecastControl : int {
  kVARForecastModelLabel = 3,
  kVARForecastModel = 4,
  kVARForecastActionLabel = 5,
  kVARForecastAction = 6,
  kVARForecastRangeLabel = 7,  // then its note, start, spin, end, spin
  kVARForecastRangeNote = 8,
  kVARForecastStart = 9,
  kVARForecastStartSpin = 10,
  kVARForecastEnd = 11,
  kVARForecastEndSpin = 12,
  kVARForecastStepsLabel = 13,
  kVARForecastSteps = 14,
  kVARForecastStepsSpin = 15,
  kVARForecastCovarianceLabel = 16,
  kVARForecastCovariance = 17,
  kVARForecastMatrixLabel = 18,
  kVARForecastMatrix = 19,
  kVARForecastResultLabel = 20,
  kVARForecastResult = 21,
  kVARForecastOtherLabel = 22,
  kVARForecastOther = 23,
  kVARForecastShowLabel = 24,
  kVARForecastShow = 25,
  kVARForecastTitleLabel = 26,
  kVARForecastTitle = 27,
  kVARForecastControls = kVARForecastTitle,
};

// "Univariate Forecasting/Simulation".
enum UForecastControl : int {
  kUForecastEquationLabel = 3,
  kUForecastEquation = 4,
  kUForecastActionLabel = 5,
  kUForecastAction = 6,
  kUForecastOutputLabel = 7,
  kUForecastOutput = 8,
  kUForecastOtherLabel = 9,
  kUForecastOther = 10,
  kUForecastRangeLabel = 11,  // then its note, start, spin, end, spin
  kUForecastRangeNote = 12,
  kUForecastStart = 13,
  kUForecastStartSpin = 14,
  kUForecastEnd = 15,
  kUForecastEndSpin = 16,
  kUForecastStepsLabel = 17,
  kUForecastSteps = 18,
  kUForecastStepsSpin = 19,
  kUForecastShowLabel = 20,
  kUForecastShow = 21,
  kUForecastTitleLabel = 22,
  kUForecastTitle = 23,
  kUForecastControls = kUForecastTitle,
};

platform::DialogTemplate VARDialogTemplate();
platform::DialogTemplate VARForecastDialogTemplate();
platform::DialogTemplate UForecastDialogTemplate();
