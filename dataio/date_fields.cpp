/*
 * Walks the first column of a table, or its first row when the table runs across, and gathers
 * figures on the numbers inside its date texts. GatherDateFields passes the shared text of each
 * cell of a date kind to Add, which splits it into at most three numbers and updates smallest,
 * largest and change count per position. The first text taken fixes how many fields later ones
 * must have.
 */
#include "dataio/date_fields.h"

#include <algorithm>

#include "dataio/read_records.h"
#include "dataio/shared_text.h"
#include "dataio/table_read.h"

void DateFieldStatistics::Add(std::string_view text) {
  std::size_t i = !text.empty() && text.front() == '\'' ? 1 : 0;
  long long values[kMostFields];
  int n = 0;
  char between = 0;
  while (n < kMostFields) {
    const std::size_t start = i;
    long long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && v < 1000000000) v = v * 10 + (text[i++] - '0');
    if (i == start) break;
    values[n++] = v;
    // Goes on only when a digit follows the next character: "1970:1" gives 1970 and 1, while
    // "1970:" stops after one field.
    if (i + 1 >= text.size() || text[i + 1] < '0' || text[i + 1] > '9') break;
    between = text[i++];
  }
  if (n == 0 || (fieldCount != 0 && n != fieldCount)) return;
  if (n > 1) separator = between;
  const bool first = dates == 0;
  fieldCount = n;
  ++dates;
  for (int k = 0; k < n; ++k) {
    Field& f = fields[k];
    if (first) {
      f.smallest = f.largest = values[k];
    } else {
      // Compared with the date before it: 1970:1, 1970:2, 1971:1 count one change in the first
      // field and two in the second.
      if (values[k] != f.last) ++f.changes;
      f.smallest = std::min(f.smallest, values[k]);
      f.largest = std::max(f.largest, values[k]);
    }
    f.last = values[k];
  }
}

DateFieldStatistics GatherDateFields(ETableRead& reader) {
  DateFieldStatistics stats;
  const ReadCellTable& cells = reader.Cells();
  const bool acrossRows = reader.organization == kOrganizeRows;
  const int first = acrossRows ? reader.leftColumn : reader.topRow;
  const int size = acrossRows ? cells.Columns() : cells.Rows();
  const int end = acrossRows ? reader.rightColumn : reader.bottomRow;
  const int last = end == kLastRowOrColumn ? size - 1 : std::min(end, size - 1);
  for (int p = first; p <= last; ++p) {
    const int kind = (acrossRows ? reader.GetCell(reader.topRow, p) : reader.GetCell(p, reader.leftColumn)) & 0xFF;
    if (kind >= kReadYearDate && kind <= kReadYearMonthDayDate) stats.Add(SharedText());
  }
  return stats;
}
