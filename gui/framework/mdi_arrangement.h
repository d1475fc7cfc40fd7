#pragma once
// Cascade and tiling of the document windows in the frame's MDI area
// (Window menu): Tile Horizontal puts full-width windows one under
// another, Tile Vertical full-height ones side by side; from four windows
// on, a grid of ceil(sqrt(n)) rows (horizontal) or columns (vertical).
// Cascade steps each window down and right of the one before.
#include <vector>

#include "platform/window_system.h"

class WindowHost;

// Frame rectangles for count windows in an area of width by height.
std::vector<platform::Rect> TileRects(int count, int width, int height, bool horizontal);
std::vector<platform::Rect> CascadeRects(int count, int width, int height);

// The open, not minimised document windows in registration order, moved
// to those rectangles of the MDI client area.
void TileWindows(WindowHost& host, const platform::Rect& mdiClient, bool horizontal);
void CascadeWindows(WindowHost& host, const platform::Rect& mdiClient);
