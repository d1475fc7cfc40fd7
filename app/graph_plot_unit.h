#pragma once
// Every finished graph is appended to the file of the PLOT unit once a
// program has opened one.
#include <cstddef>
#include <cstdint>

// Error 1804 when the unit PLOT is missing; nothing when it has no file.
void AppendGraphToPlotUnit(const std::uint8_t* bytes, std::size_t count);
// Hands the graph window this writer; once, at start-up.
void InstallGraphPlotWriter();
