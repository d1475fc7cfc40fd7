#pragma once
// The dialogs of the VAR setup, VAR forecast and single-equation forecast
// wizards.
#include "platform/dialogs.h"

platform::DialogTemplate VARDialogTemplate();
platform::DialogTemplate VARForecastDialogTemplate();
platform::DialogTemplate UForecastDialogTemplate();
