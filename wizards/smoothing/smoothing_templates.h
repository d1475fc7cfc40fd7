#pragma once
// The dialog templates of the differencing, equation, exponential
// smoothing and filter wizards.
#include "platform/dialogs.h"

platform::DialogTemplate DifferDialogTemplate();
platform::DialogTemplate EquationDialogTemplate();
platform::DialogTemplate ESmoothDialogTemplate();
platform::DialogTemplate FilterDialogTemplate();
