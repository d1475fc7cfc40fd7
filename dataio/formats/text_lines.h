#pragma once
// The text writers' way out: whole lines, byte for byte, to a unit.
#include <string>

class OutputSink;

// One line, as written, to the unit's target; a refusal is the target's
// error (RaiseRefusedOutput).
void SendTextLine(OutputSink* unit, const std::string& line);
