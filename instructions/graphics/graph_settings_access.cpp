/*
 * Reads the current graph settings and trace switch afresh on each call, so a GRPARM change shows
 * in the next call.
 */
#include "instructions/graphics/graph_settings_access.h"

#include "estimation/optimization/diagnostic_trace.h"
#include "graphics/settings/graph_settings.h"

namespace {

// GRPARM keeps sizes in 720ths.
constexpr double kSizeUnit = 720.0;

}  // namespace

void DefaultGraphSize(double& width, double& height, int& portrait) {
  const GraphSettings& settings = TheGraphSettings();
  // Dividing by a double keeps the fraction of the stored whole number: 5400 gives 7.5.
  width = settings[GraphSettings::kDefaultWidth] / kSizeUnit;
  height = settings[GraphSettings::kDefaultHeight] / kSizeUnit;
  portrait = settings[GraphSettings::kPortrait];
}

bool GraphDebugSwitch() { return DiagnosticTrace; }
