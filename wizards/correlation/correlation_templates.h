#pragma once
// The dialogs of the autocorrelation, cross-correlation and series-creation
// wizards.
#include "platform/dialogs.h"

platform::DialogTemplate CorrsDialogTemplate();
platform::DialogTemplate CrossDialogTemplate();
platform::DialogTemplate CreateDialogTemplate();
