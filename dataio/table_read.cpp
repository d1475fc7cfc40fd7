#include "dataio/table_read.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/string_helpers.h"
#include "dataio/shared_text.h"

namespace {

const LoadedCell kEmptyCell{};

bool IsNumberKind(int kind) {
  const int base = kind & 0xFF;
  return base == kReadInteger || base == kReadReal;
}

// The printed form of a number item: the text it was recognised in, else
// the shortest form that gives the value back.
std::string PrintedNumber(const LoadedCell& cell) {
  if ((cell.kind & kReadFromText) && !cell.text.empty()) return cell.text;
  char buffer[32];
  if ((cell.kind & 0xFF) == kReadInteger) {
    std::snprintf(buffer, sizeof buffer, "%.0f", cell.value);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.15g", cell.value);
  }
  return buffer;
}

}  // namespace

void ETableRead::ReadSeries(EDataTarget&) { RaiseError(1551, "Reading series", FormatKeyword()); }

int ETableRead::ReadTable(EDataTarget&) { RaiseError(1551, "Reading a table", FormatKeyword()); }

int ETableRead::RestartItems() {
  Rewind();
  if (!Open()) return 0;
  return LoadItems();
}

int ETableRead::LoadItems() {
  cells_.Clear();
  for (;;) {
    int kind = 0, row = 0, column = 0;
    NextCell(kind, row, column);
    if (kind == kReadEndOfData) break;
    LoadedCell cell;
    cell.kind = kind;
    if (IsNumberKind(kind) || (kind & 0xFF) == kReadMissing) cell.value = (kind & 0xFF) == kReadMissing ? NAValue : value;
    if ((kind & 0xFF) == kReadLabel || (kind & kReadFromText)) cell.text = SharedText();
    cells_.Put(row, column, std::move(cell));
  }
  rows = cells_.Rows();
  columns = cells_.Columns();
  itemRow_ = topRow;
  itemColumn_ = leftColumn;
  return 1;
}

const LoadedCell* ETableRead::NextItem(int& code) {
  if (itemRow_ > LastRow()) {
    code = kItemEndOfData;
    return nullptr;
  }
  if (itemColumn_ > LastColumn()) {
    code = kItemEndOfLine;
    return nullptr;
  }
  code = kItemRead;
  const LoadedCell* cell = cells_.Find(itemRow_, itemColumn_++);
  return cell ? cell : &kEmptyCell;
}

void ETableRead::NextLine() {
  ++itemRow_;
  itemColumn_ = leftColumn;
}

int ETableRead::ReadInteger(int& out) {
  int code;
  const LoadedCell* cell = NextItem(code);
  if (!cell) return code;
  out = IsNumberKind(cell->kind) ? static_cast<int>(std::trunc(cell->value)) : 0;
  return code;
}

int ETableRead::ReadReal(double& out) {
  int code;
  const LoadedCell* cell = NextItem(code);
  if (!cell) return code;
  out = IsNumberKind(cell->kind) ? cell->value : NAValue;
  return code;
}

int ETableRead::ReadComplex(double out[2]) {
  const int code = ReadReal(out[0]);
  if (code != kItemRead) return code;
  return ReadReal(out[1]);
}

int ETableRead::ReadText(std::string& out, std::size_t limit) {
  int code;
  const LoadedCell* cell = NextItem(code);
  out.clear();
  if (!cell) return code;
  if (IsNumberKind(cell->kind)) {
    out = PrintedNumber(*cell);
  } else if ((cell->kind & 0xFF) == kReadLabel) {
    out = cell->text;
  }
  out = TrimRight(out.c_str(), limit);
  return code;
}

int ETableRead::ReadLabel(std::string& out) { return ReadText(out, 16); }

int ETableRead::ReadString(std::string& out) { return ReadText(out, kSharedTextBytes - 1); }
