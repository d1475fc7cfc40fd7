#pragma once
// The process-wide diagnostic trace switch (DEB's ACT option): while it is
// on, the line minimisation, the constraint routines and the annealing and
// genetic searches print their diagnostic lines.

extern bool DiagnosticTrace;
