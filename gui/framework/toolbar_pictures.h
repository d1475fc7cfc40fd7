#pragma once
// The toolbar's pictures and tooltips by picture id (the ids both programs
// share): each picture is drawn here, at the size the bar asks for, on a
// transparent ground.
#include <string>

#include "platform/window_system.h"

// An id without a picture gives an empty frame of the size asked.
platform::ToolbarImage DrawToolbarPicture(int pictureId, int width, int height);
// Empty for an id without a tooltip.
std::string ToolbarTooltip(int pictureId);
