#pragma once
// The unit table of start-up.

// Creates the six standard units, PRINTER, SCREEN, KEYBOARD, OUTPUT, INPUT
// and PLOT, in that order (the unit list then runs from PLOT to PRINTER);
// the screen, keyboard and printer get devices that need no display.
void BuildUnitTable();
