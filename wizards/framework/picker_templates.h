#pragma once
// The templates of the pickers' dialogs.
#include "platform/dialogs.h"

platform::DialogTemplate DepvarDialogTemplate();
platform::DialogTemplate RegressorsDialogTemplate();
platform::DialogTemplate PickLagsDialogTemplate();
