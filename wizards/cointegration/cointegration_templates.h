#pragma once
// The dialogs of the VORN, cointegration test and cointegration
// estimation wizards.
#include "platform/dialogs.h"

platform::DialogTemplate VORNDialogTemplate();
platform::DialogTemplate CointTestDialogTemplate();
platform::DialogTemplate CointEstimateDialogTemplate();
