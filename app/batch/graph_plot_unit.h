#pragma once
// Every finished graph is appended to the file of the PLOT unit once a
// program has opened one.
#include <cstddef>
#include <cstdint>

// Error 1804 when the unit PLOT is missing; when it has no file, nothing,
// but for warning 1879 on the first graph of a batch program that nothing
// else keeps.
void AppendGraphToPlotUnit(const std::uint8_t* bytes, std::size_t count);
// Hands the graph window this writer; once, at start-up.
void InstallGraphPlotWriter();
// A new batch program gets the note again.
void ResetUnkeptGraphNote();
