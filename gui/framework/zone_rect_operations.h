#pragma once
// Tests and corners of zone rectangles (top, left, bottom, right; bottom
// and right exclusive) that the window kinds share.
#include "gui/framework/zone_geometry.h"

// 1 when inner lies within rect.
int RectContainsRect(const ZoneRect& rect, const ZoneRect& inner);
// 1 when the two share an area of positive size.
int RectsOverlap(const ZoneRect& a, const ZoneRect& b);
// The larger top and left, the smaller bottom and right (an empty
// rectangle when they do not meet).
ZoneRect IntersectRects(const ZoneRect& a, const ZoneRect& b);
// 1 when value lies before the range (above top, left of left), -1 when at
// or beyond its end (bottom, right), 0 inside.
int CompareToVerticalRange(const ZoneRect& rect, int value);
int CompareToHorizontalRange(const ZoneRect& rect, int value);
inline ZonePoint TopLeftPoint(const ZoneRect& r) { return {r.left, r.top}; }
inline ZonePoint BottomRightPoint(const ZoneRect& r) { return {r.right, r.bottom}; }
