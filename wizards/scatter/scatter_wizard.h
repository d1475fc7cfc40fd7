#pragma once
// "Scatter Graph Wizard" (Data/Graphics > Scatter (X-Y) Graph): base and
// overlay pairs of series, styles, labels, key and both axes on four tab
// pages; OK writes one SCATTER and a supplementary line per pair.
#include <memory>

#include "gui/framework/dialog_tab_set.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/scatter/scatter_pairs.h"

class ScatterDialogClass : public WizardDialogClass {
 public:
  static constexpr int kControls = 49;
  static constexpr int kBaseStyle = 4, kBasePairs = 5, kAddBase = 6, kRemoveBase = 7, kAvailable = 9;
  static constexpr int kAddOverlay = 10, kRemoveOverlay = 11, kOverlayStyle = 13, kOverlayPairs = 14;
  static constexpr int kSameScale = 15, kTabs = 16;
  static constexpr int kHeader = 18, kSubheader = 20, kVerticalLabel = 22, kHorizontalLabel = 24, kFooter = 26;
  static constexpr int kKey = 28, kKeyBox = 29;
  static constexpr int kVerticalPosition = 31, kVerticalTicks = 33, kVerticalMax = 35, kVerticalMin = 37,
                       kVerticalLog = 39;
  static constexpr int kHorizontalPosition = 41, kHorizontalTicks = 43, kHorizontalMax = 45, kHorizontalMin = 47,
                       kHorizontalLog = 49;

  explicit ScatterDialogClass(WindowHost& host);
  ~ScatterDialogClass() override;
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  void AddPair(int button);
  void RemovePairs(int button);

 private:
  std::unique_ptr<SeriesSelectList> available_;
  ScatterItemList basePairs_, overlayPairs_;
  std::unique_ptr<ScatterItemSelectList> baseList_, overlayList_;
  std::unique_ptr<DialogTabSet> tabs_;
};

// What the wizard shows at its next opening (list positions from 0).
struct ScatterWizardSettings {
  int baseStyle = 0, overlayStyle = 0, key = 0, keyBox = 1, sameScale = 0;
  int verticalPosition = 0, verticalTicks = 0, horizontalPosition = 0, horizontalTicks = 0;
};
ScatterWizardSettings& SavedScatterWizardSettings();

void RunScatterWizard(WindowHost& host);
