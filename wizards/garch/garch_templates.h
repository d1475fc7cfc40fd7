#pragma once
// The dialog templates of the two GARCH wizards.
#include "platform/dialogs.h"

platform::DialogTemplate GARCHUVDialogTemplate();
platform::DialogTemplate GARCHMVDialogTemplate();
