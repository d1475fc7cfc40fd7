#pragma once
// The univariate statistics wizard (Statistics, "Univariate Statistics"):
// for one series and range, any of STATS, EXTREMUM and CORRELATE, one line
// each, in that order.
#include "wizards/framework/wizard_dialog.h"

class WindowHost;

platform::DialogTemplate StatsDialogTemplate();

class StatsDialogClass : public WizardDialogClass {
 public:
  // Controls by dialog number; OK and Cancel are platform::kOkId, kCancelId.
  enum Control : int {
    kSeriesLabel = 3,
    kSeries = 4,
    kBasic = 5,
    kExtremes = 6,
    kAutocorrelations = 7,
    kSampleLabel = 8,
    kSampleNote = 9,
    kStart = 10,
    kStartSpin = 11,
    kEnd = 12,
    kEndSpin = 13,
    kSmplLabel = 14,
    kSmpl = 15,
    kGroup = 16,
    kNumberLabel = 17,
    kNumber = 18,
    kMethodLabel = 19,
    kMethod = 20,
    kCorrelationsLabel = 21,
    kCorrelations = 22,
    kPartialsLabel = 23,
    kPartials = 24,
    kControls = kPartials
  };
  enum { kYule, kBurg };

  explicit StatsDialogClass(WindowHost& host);

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;
};

void RunStatsWizard(WindowHost& host);
