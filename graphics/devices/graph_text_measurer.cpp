#include "graphics/devices/graph_text_measurer.h"

#include <string>

#include "platform/painter/raster_module_loader.h"
#include "platform/painter/recording_painter.h"

TextMeasurer& GraphTextMeasurer() {
  std::string reason;
  if (RasterModule* module = LoadRasterModule(reason)) return module->Measurer();
  // Without the window-system module texts measure by fixed proportions.
  static ProportionalTextMeasurer fallback;
  return fallback;
}
