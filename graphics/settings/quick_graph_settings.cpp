/*
 * Hands every caller the same settings object, built on the first call.
 */
#include "graphics/settings/quick_graph_settings.h"

QuickGraphSettings& QuickGraphs() {
  static QuickGraphSettings settings;
  return settings;
}
