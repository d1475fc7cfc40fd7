#include "instructions/graphics/graph_settings_access.h"

#include "estimation/optimization/diagnostic_trace.h"

// PROVISIONAL size until the settings block lands.
void DefaultGraphSize(double& width, double& height, int& portrait) {
  width = 0;
  height = 0;
  portrait = 0;
}

bool GraphDebugSwitch() { return DiagnosticTrace; }
