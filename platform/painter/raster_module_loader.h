#pragma once
// Loads the window-system module once, on first use, from beside the
// program (or its lib/zolt folder). Null and the reason when it cannot be
// loaded.
#include <string>

#include "platform/painter/raster_module.h"

RasterModule* LoadRasterModule(std::string& reason);
// Runs that must not show anything (batch runs) ask before the first load.
void SetRasterHeadless(bool headless);
