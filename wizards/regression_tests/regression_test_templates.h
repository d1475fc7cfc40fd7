#pragma once
// The templates of the restriction dialogs: the chooser is built at run
// time in the dialog font; the two others are fixed. Their controls by
// dialog number follow (the template id is the number + 1000; OK and
// Cancel are platform::kOkId and kCancelId).
#include "platform/dialogs.h"

// "Regression Restrictions": the question, then one radio button a kind,
// in the order of RestrictionKind.
enum RestrictionChooserControl : int {
  kChooserQuestion = 3,
  kChooserExclusion = 4,
  kChooserConstant = 5,
  kChooserGeneral = 6,
  kChooserControls = kChooserGeneral,
};

// "Exclusion Test" and "General Restrictions": the coefficients' list or
// the restrictions' table, and the title.
enum RestrictionListControl : int {
  kRestrictionItemsLabel = 3,
  kRestrictionItems = 4,
  kRestrictionTitleLabel = 5,
  kRestrictionTitle = 6,
  kRestrictionControls = kRestrictionTitle,
};

namespace platform {
class WindowSystem;
}

platform::DialogTemplate RestrictionChooserTemplate(platform::WindowSystem& system);
platform::DialogTemplate ExclusionDialogTemplate();
platform::DialogTemplate ConstantDialogTemplate();
