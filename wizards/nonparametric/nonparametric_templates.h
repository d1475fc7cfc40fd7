#pragma once
// The dialog templates of the moving-window, nonparametric regression and
// density wizards, each after the enum of its controls by dialog number
// (the template id is the number + 1000; OK and Cancel are platform::kOkId
// and kCancelId).
#include "platform/dialogs.h"

// "Moving Window Statistics".
enum MVStatsControl : int {
  kMVStatsSeriesLabel = 3,
  kMVStatsSeries = 4,
  kMVStatsMeansLabel = 5,  // then a label and a combo for each statistic
  kMVStatsMeans = 6,
  kMVStatsVariancesLabel = 7,
  kMVStatsVariances = 8,
  kMVStatsMinimaLabel = 9,
  kMVStatsMinima = 10,
  kMVStatsMaximaLabel = 11,
  kMVStatsMaxima = 12,
  kMVStatsMediansLabel = 13,
  kMVStatsMedians = 14,
  kMVStatsIQRangesLabel = 15,
  kMVStatsIQRanges = 16,
  kMVStatsSampleLabel = 17,  // then its note, start, spin, end, spin
  kMVStatsSampleNote = 18,
  kMVStatsStart = 19,
  kMVStatsStartSpin = 20,
  kMVStatsEnd = 21,
  kMVStatsEndSpin = 22,
  kMVStatsWidthLabel = 23,
  kMVStatsWidth = 24,
  kMVStatsLagging = 25,
  kMVStatsCentered = 26,
  kMVStatsEndPointsLabel = 27,
  kMVStatsEndPoints = 28,
  kMVStatsControls = kMVStatsEndPoints,
};

// "Nonparametric Regression".
enum NPRegControl : int {
  kNPRegDependentLabel = 3,
  kNPRegDependent = 4,
  kNPRegExplanatoryLabel = 5,
  kNPRegExplanatory = 6,
  kNPRegSampleLabel = 7,  // then its note, start, spin, end, spin
  kNPRegSampleNote = 8,
  kNPRegStart = 9,
  kNPRegStartSpin = 10,
  kNPRegEnd = 11,
  kNPRegEndSpin = 12,
  kNPRegFittedLabel = 13,
  kNPRegFitted = 14,
  kNPRegGridSeriesLabel = 15,
  kNPRegGridSeries = 16,
  kNPRegGridSetupLabel = 17,
  kNPRegGridSetup = 18,
  kNPRegGridPointsLabel = 19,
  kNPRegGridPoints = 20,
  kNPRegGraph = 21,
  kNPRegMethodLabel = 22,
  kNPRegMethod = 23,
  kNPRegWindowLabel = 24,  // the window type and the fraction share one place
  kNPRegWindowType = 25,
  kNPRegFractionLabel = 26,
  kNPRegFraction = 27,
  kNPRegSmoothingLabel = 28,
  kNPRegSmoothing = 29,
  kNPRegBandwidthLabel = 30,
  kNPRegBandwidth = 31,
  kNPRegControls = kNPRegBandwidth,
};

// "Kernel Density Estimation".
enum DensityControl : int {
  kDensitySeriesLabel = 3,
  kDensitySeries = 4,
  kDensitySampleLabel = 5,  // then its note, start, spin, end, spin
  kDensitySampleNote = 6,
  kDensityStart = 7,
  kDensityStartSpin = 8,
  kDensityEnd = 9,
  kDensityEndSpin = 10,
  kDensityDensityLabel = 11,
  kDensityDensity = 12,
  kDensityGridSeriesLabel = 13,
  kDensityGridSeries = 14,
  kDensityGridSetupLabel = 15,
  kDensityGridSetup = 16,
  kDensityGridPointsLabel = 17,
  kDensityGridPoints = 18,
  kDensityGraph = 19,
  kDensityWindowTypeLabel = 20,
  kDensityWindowType = 21,
  kDensitySmoothingLabel = 22,
  kDensitySmoothing = 23,
  kDensityBandwidthLabel = 24,
  kDensityBandwidth = 25,
  kDensityControls = kDensityBandwidth,
};

platform::DialogTemplate MVStatsDialogTemplate();
platform::DialogTemplate NPRegDialogTemplate();
platform::DialogTemplate DensityDialogTemplate();
