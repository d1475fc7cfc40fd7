/*
 * Defines the process-wide trace flag, which is off at start.
 */
#include "estimation/optimization/diagnostic_trace.h"

bool DiagnosticTrace = false;
