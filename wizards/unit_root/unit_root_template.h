#pragma once
// The dialog template of the unit-root test wizard.
#include "platform/dialogs.h"

platform::DialogTemplate UnitRootDialogTemplate();
