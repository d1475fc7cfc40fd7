#include "dataio/table_headings.h"

#include <strings.h>

#include "dataio/read_records.h"
#include "dataio/shared_text.h"
#include "dataio/table_read.h"

bool IsColumnHeading(EBaseRead* reader, const std::string& name) {
  auto* table = dynamic_cast<ETableRead*>(reader);
  if (!table || table->organization != kOrganizeRows) return false;
  const int right = table->rightColumn == kLastRowOrColumn ? table->Cells().Columns() - 1 : table->rightColumn;
  for (int column = table->leftColumn; column <= right; ++column) {
    if ((table->GetCell(table->topRow, column) & 0xFF) != kReadLabel) continue;
    if (strcasecmp(SeriesNameOfLabel(SharedText()).c_str(), name.c_str()) == 0) return true;
  }
  return false;
}
