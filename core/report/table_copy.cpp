/*
 * Closes a writer's output unit, and does nothing for a null or other sink.
 */
#include "core/report/table_copy.h"

#include "core/io/unit.h"

void ETableCopy::CloseOutput() {
  if (auto* unit = dynamic_cast<UNIT*>(unit_)) unit->Close();
}
