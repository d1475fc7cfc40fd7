#pragma once
// The graph wizard's dialog, "Graph Wizard": the lists on top, four pages
// below; its controls by dialog number (the template id is the number +
// 1000; OK and Cancel are platform::kOkId and kCancelId).
#include "platform/dialogs.h"

enum GraphWizardControl : int {
  kGraphWizardBaseStyleLabel = 3,
  kGraphWizardBaseStyle = 4,
  kGraphWizardBase = 5,
  kGraphWizardAddBase = 6,
  kGraphWizardRemoveBase = 7,
  kGraphWizardAvailableLabel = 8,
  kGraphWizardAvailable = 9,
  kGraphWizardAddOverlay = 10,
  kGraphWizardRemoveOverlay = 11,
  kGraphWizardOverlayStyleLabel = 12,
  kGraphWizardOverlayStyle = 13,
  kGraphWizardOverlay = 14,
  kGraphWizardSameScale = 15,
  kGraphWizardPages = 16,
  kGraphWizardHeaderLabel = 17,  // "Labels"
  kGraphWizardHeader = 18,
  kGraphWizardSubheaderLabel = 19,
  kGraphWizardSubheader = 20,
  kGraphWizardVerticalLabelTitle = 21,
  kGraphWizardVerticalLabel = 22,
  kGraphWizardHorizontalLabelTitle = 23,
  kGraphWizardHorizontalLabel = 24,
  kGraphWizardFooterLabel = 25,
  kGraphWizardFooter = 26,
  kGraphWizardKeyPositionLabel = 27,  // "Key/Legend"
  kGraphWizardKeyPosition = 28,
  kGraphWizardKeyBox = 29,
  kGraphWizardTimeLabelsTitle = 30,  // "Time Axis"
  kGraphWizardTimeLabels = 31,
  kGraphWizardFirstNumberLabel = 32,
  kGraphWizardFirstNumber = 33,
  kGraphWizardGridLabel = 34,
  kGraphWizardGrid = 35,
  kGraphWizardShadeLabel = 36,
  kGraphWizardShade = 37,
  kGraphWizardValueLabelsTitle = 38,  // "Y Axis"
  kGraphWizardValueLabels = 39,
  kGraphWizardValueTicksLabel = 40,
  kGraphWizardValueTicks = 41,
  kGraphWizardMaximumLabel = 42,
  kGraphWizardMaximum = 43,
  kGraphWizardMinimumLabel = 44,
  kGraphWizardMinimum = 45,
  kGraphWizardLogBaseLabel = 46,
  kGraphWizardLogBase = 47,
  kGraphWizardControls = kGraphWizardLogBase,
};

platform::DialogTemplate GraphDialogTemplate();
