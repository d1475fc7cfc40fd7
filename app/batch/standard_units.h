#pragma once
// The unit table of start-up.

// Creates the six standard units, PRINTER, SCREEN, KEYBOARD, OUTPUT, INPUT
// and PLOT, in that order (the unit list then runs from PLOT to PRINTER);
// the screen and keyboard get devices that need no display, the printer
// prints on TextPrinter.
void BuildUnitTable();
