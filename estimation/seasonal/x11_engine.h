#pragma once
// The X11 seasonal adjustment engine: with the settings and the series O
// (and prior factors PF) of X11Global() filled, X11Run leaves the final
// seasonally adjusted series in SA, the combined adjustment factors in CF
// and the final trend-cycle in T, printing the tables and tests the print
// level asks for.

// Allocates the working series (temporary pool, zero-filled) for
// X11Global().count values, with O and, when withPriorFactors, PF.
void X11AllocateWork(bool withPriorFactors);
void X11Run();
void X11Decompose();
