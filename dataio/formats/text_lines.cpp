#include "dataio/formats/text_lines.h"

#include "core/text/format.h"
#include "core/text/output_sink.h"

void SendTextLine(OutputSink* unit, const std::string& line) {
  if (!unit) return;
  // A line printed before and still pending goes first, so that a unit
  // that also receives printed lines keeps its order.
  FlushOutputLine();
  if (!unit->Target()->PutLine(line)) RaiseRefusedOutput(unit->Target());
}
