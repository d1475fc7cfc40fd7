#pragma once
// The dialogs of the VORN, cointegration test and cointegration
// estimation wizards, and their controls by dialog number (the template id
// is the number + 1000; OK and Cancel are platform::kOkId and kCancelId).
#include "platform/dialogs.h"

// What the three dialogs share: the variables on top; and what the test
// and estimation dialogs share below them.
enum CointControl : int {
  kCointVariablesLabel = 3,
  kCointVariables = 4,
  kCointEditVariables = 5,
  kCointProceduresLabel = 6,
  kCointProcedures = 7,
  kCointSampleLabel = 8,  // then its note, start, spin, end, spin
  kCointSampleNote = 9,
  kCointStart = 10,
  kCointStartSpin = 11,
  kCointEnd = 12,
  kCointEndSpin = 13,
  kCointDeterministicLabel = 14,
  kCointDeterministic = 15,
  kCointLagLabel = 16,
  kCointLags = 17,
  kCointLagSpin = 18,
};

// "VORN Wizard", below the variables.
enum VORNControl : int {
  kVORNDeterministicLabel = 6,
  kVORNDeterministic = 7,
  kVORNLagsLabel = 8,
  kVORNLags = 9,
  kVORNSampleLabel = 10,  // then its note, start, spin, end, spin
  kVORNSampleNote = 11,
  kVORNStart = 12,
  kVORNStartSpin = 13,
  kVORNEnd = 14,
  kVORNEndSpin = 15,
  kVORNControls = kVORNEndSpin,
};

// "Cointegration Test Wizard", below the shared controls.
enum CointTestControl : int {
  kCointTestMethodLabel = 19,
  kCointTestMethod = 20,
  kCointTestSignifLabel = 21,
  kCointTestSignif = 22,
  kCointTestBreakLabel = 23,
  kCointTestBreak = 24,
  kCointTestBreaksLabel = 25,
  kCointTestBreaks = 26,
  kCointTestBreaksSpin = 27,
  kCointTestControls = kCointTestBreaksSpin,
};

// "Cointegration Estimation Wizard", below the shared controls.
enum CointEstimateControl : int {
  kCointEstimateRankLabel = 19,
  kCointEstimateRank = 20,
  kCointEstimateRankSpin = 21,
  kCointEstimateEquationsLabel = 22,
  kCointEstimateEquations = 23,
  kCointEstimateControls = kCointEstimateEquations,
};

platform::DialogTemplate VORNDialogTemplate();
platform::DialogTemplate CointTestDialogTemplate();
platform::DialogTemplate CointEstimateDialogTemplate();
