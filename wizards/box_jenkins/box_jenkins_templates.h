#pragma once
// The dialog templates of the Box-Jenkins wizard and of its
// "Transfer/Intervention Item" dialog.
#include "platform/dialogs.h"

platform::DialogTemplate BoxJenkDialogTemplate();
platform::DialogTemplate BJTransferDialogTemplate();
