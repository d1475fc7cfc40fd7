#pragma once
// The dialog templates of the moving-window, nonparametric regression and
// density wizards.
#include "platform/dialogs.h"

platform::DialogTemplate MVStatsDialogTemplate();
platform::DialogTemplate NPRegDialogTemplate();
platform::DialogTemplate DensityDialogTemplate();
