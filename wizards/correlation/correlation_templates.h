#pragma once
// The dialogs of the autocorrelation, cross-correlation and series-creation
// wizards, and their controls by dialog number (the template id is the
// number + 1000; OK and Cancel are platform::kOkId and kCancelId).
#include "platform/dialogs.h"

// "Autocorrelations Wizard".
enum CorrsControl : int {
  kCorrsSeriesLabel = 3,
  kCorrsSeries = 4,
  kCorrsSampleLabel = 5,  // then its note, start, spin, end, spin
  kCorrsSampleNote = 6,
  kCorrsStart = 7,
  kCorrsStartSpin = 8,
  kCorrsEnd = 9,
  kCorrsEndSpin = 10,
  kCorrsOptions = 11,
  kCorrsNumberLabel = 12,
  kCorrsNumber = 13,
  kCorrsMethodLabel = 14,
  kCorrsMethod = 15,
  kCorrsCorrelationsLabel = 16,
  kCorrsCorrelations = 17,
  kCorrsPartialsLabel = 18,
  kCorrsPartials = 19,
  kCorrsQStats = 20,
  kCorrsDfcLabel = 21,
  kCorrsDfc = 22,
  kCorrsGraph = 23,
  kCorrsControls = kCorrsGraph,
};

// "Cross-Correlations/Covariances".
enum CrossControl : int {
  kCrossSeries1Label = 3,
  kCrossSeries1 = 4,
  kCrossSeries2Label = 5,
  kCrossSeries2 = 6,
  kCrossSampleLabel = 7,  // then its note, start, spin, end, spin
  kCrossSampleNote = 8,
  kCrossStart = 9,
  kCrossStartSpin = 10,
  kCrossEnd = 11,
  kCrossEndSpin = 12,
  kCrossResultsLabel = 13,
  kCrossResults = 14,
  kCrossFromLabel = 15,
  kCrossFrom = 16,
  kCrossToLabel = 17,
  kCrossTo = 18,
  kCrossLagNote = 19,
  kCrossLeadNote = 20,
  kCrossQStats = 21,
  kCrossDfcLabel = 22,
  kCrossDfc = 23,
  kCrossGraph = 24,
  kCrossCentred = 25,
  kCrossCovariances = 26,
  kCrossControls = kCrossCovariances,
};

// "Data Creation".
enum CreateControl : int {
  kCreateNameLabel = 3,
  kCreateName = 4,
  kCreateAsLabel = 5,
  kCreateAs = 6,
  kCreateSampleLabel = 7,  // then its note, start, spin, end, spin
  kCreateSampleNote = 8,
  kCreateStart = 9,
  kCreateStartSpin = 10,
  kCreateEnd = 11,
  kCreateEndSpin = 12,
  kCreateDummyLabel = 13,  // the same six for the 1.0 value's dates
  kCreateDummyNote = 14,
  kCreateDummyStart = 15,
  kCreateDummyStartSpin = 16,
  kCreateDummyEnd = 17,
  kCreateDummyEndSpin = 18,
  kCreateControls = kCreateDummyEndSpin,
};

platform::DialogTemplate CorrsDialogTemplate();
platform::DialogTemplate CrossDialogTemplate();
platform::DialogTemplate CreateDialogTemplate();
