#pragma once
// "Scatter Graph Wizard" (Data/Graphics > Scatter (X-Y) Graph): base and
// overlay pairs of series, styles, labels, key and both axes on four tab
// pages; OK writes one SCATTER and a supplementary line per pair.
#include <memory>

#include "gui/framework/dialog_tab_set.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/scatter/scatter_pairs.h"

class ScatterDialogClass : public WizardDialogClass {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId); the pages of the tabs follow it.
  enum Control : int {
    kBaseCaption = 3,
    kBaseStyle = 4,
    kBasePairs = 5,
    kAddBase = 6,
    kRemoveBase = 7,
    kAvailableCaption = 8,
    kAvailable = 9,
    kAddOverlay = 10,
    kRemoveOverlay = 11,
    kOverlayCaption = 12,
    kOverlayStyle = 13,
    kOverlayPairs = 14,
    kSameScale = 15,
    kTabs = 16,
    kHeaderCaption = 17,
    kHeader = 18,
    kSubheaderCaption = 19,
    kSubheader = 20,
    kVerticalLabelCaption = 21,
    kVerticalLabel = 22,
    kHorizontalLabelCaption = 23,
    kHorizontalLabel = 24,
    kFooterCaption = 25,
    kFooter = 26,
    kKeyCaption = 27,
    kKey = 28,
    kKeyBox = 29,
    kVerticalPositionCaption = 30,
    kVerticalPosition = 31,
    kVerticalTicksCaption = 32,
    kVerticalTicks = 33,
    kVerticalMaxCaption = 34,
    kVerticalMax = 35,
    kVerticalMinCaption = 36,
    kVerticalMin = 37,
    kVerticalLogCaption = 38,
    kVerticalLog = 39,
    kHorizontalPositionCaption = 40,
    kHorizontalPosition = 41,
    kHorizontalTicksCaption = 42,
    kHorizontalTicks = 43,
    kHorizontalMaxCaption = 44,
    kHorizontalMax = 45,
    kHorizontalMinCaption = 46,
    kHorizontalMin = 47,
    kHorizontalLogCaption = 48,
    kHorizontalLog = 49,
    kControls = kHorizontalLog
  };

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
inline constexpr auto& SavedScatterWizardSettings = SavedWizardSettings<ScatterWizardSettings>;

void RunScatterWizard(WindowHost& host);
