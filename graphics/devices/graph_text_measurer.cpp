#include "graphics/devices/graph_text_measurer.h"

#include "platform/painter/recording_painter.h"

TextMeasurer& GraphTextMeasurer() {
  static ProportionalTextMeasurer measurer;
  return measurer;
}
