#pragma once
// The templates of the pickers' dialogs and their controls by dialog
// number (the template id is the number + 1000; OK and Cancel are
// platform::kOkId and kCancelId).
#include "platform/dialogs.h"

// What "Select Variables" and "Select Regressors" share: the chosen list
// left, the available series right, the buttons between them.
enum TwoListPickerControl : int {
  kPickerChosenLabel = 3,
  kPickerChosen = 4,
  kPickerAvailableLabel = 5,
  kPickerAvailable = 6,
  kPickerFirstButton = 7,
};

// "Select Variables": its buttons.
enum DepvarControl : int {
  kDepvarAdd = kPickerFirstButton,
  kDepvarRemove = 8,
  kDepvarMoveUp = 9,
  kDepvarMoveDown = 10,
  kDepvarControls = kDepvarMoveDown,
};

// "Select Regressors": its buttons.
enum RegressorsControl : int {
  kRegressorsAdd = kPickerFirstButton,
  kRegressorsAddLags = 8,
  kRegressorsRemove = 9,
  kRegressorsControls = kRegressorsRemove,
};

// "Set Lags".
enum PickLagsControl : int {
  kPickLagsLabel = 3,
  kPickLagsCaption = 4,
  kPickLagsLags = 5,
  kPickLagsNote = 6,
  kPickLagsRangeNote = 7,
  kPickLagsControls = kPickLagsRangeNote,
};

platform::DialogTemplate DepvarDialogTemplate();
platform::DialogTemplate RegressorsDialogTemplate();
platform::DialogTemplate PickLagsDialogTemplate();
