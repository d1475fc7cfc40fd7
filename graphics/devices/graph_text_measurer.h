#pragma once
// The font metrics that vector devices measure text with: the raster
// fonts' own, so that a graph lays out as it does on the screen.
class TextMeasurer;

TextMeasurer& GraphTextMeasurer();
