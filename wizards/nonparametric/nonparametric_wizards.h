#pragma once
// The moving-window statistics (MVStats), nonparametric regression (NPREG)
// and kernel density (DENSITY) wizards; the last two can add the SCATTER
// graph of their result.
#include "wizards/framework/wizard_dialog.h"

class WindowHost;

class MVStatsDialogClass : public WizardDialogClass {
 public:
  enum {
    kSeries = 4, kMeans = 6, kVariances = 8, kMinima = 10, kMaxima = 12, kMedians = 14, kIQRanges = 16,
    kStart = 19, kStartSpin = 20, kEndSpin = 22, kWidth = 24, kLagging = 25, kCentered = 26, kEndPoints = 28,
  };
  explicit MVStatsDialogClass(WindowHost& host);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;
};

class NPRegDialogClass : public WizardDialogClass {
 public:
  enum {
    kDependent = 4, kExplanatory = 6, kStartSpin = 10, kEndSpin = 12, kFitted = 14, kGridSeries = 16,
    kGridSetup = 18, kGridPointsLabel = 19, kGridPoints = 20, kGraph = 21, kMethod = 23, kWindowLabel = 24,
    kWindowType = 25, kFractionLabel = 26, kFraction = 27, kSmoothingLabel = 28, kSmoothing = 29,
    kBandwidthLabel = 30, kBandwidth = 31,
  };
  enum Method { kNadarayaWatson = 0, kLowess = 1, kNearestNeighbor = 2 };
  explicit NPRegDialogClass(WindowHost& host);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  void UpdateControls();
};

class DensityDialogClass : public WizardDialogClass {
 public:
  enum {
    kSeries = 4, kStartSpin = 8, kEndSpin = 10, kDensity = 12, kGridSeries = 14, kGridSetup = 16,
    kGridPointsLabel = 17, kGridPoints = 18, kGraph = 19, kWindowType = 21, kSmoothing = 23, kBandwidth = 25,
  };
  explicit DensityDialogClass(WindowHost& host);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  void UpdateControls();
};

// Menu commands 10409, 10508 and 10509.
void RunMVStatsWizard(WindowHost& host);
void RunNPRegWizard(WindowHost& host);
void RunDensityWizard(WindowHost& host);
