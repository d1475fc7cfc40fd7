#include "dataio/formats/free_format.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "dataio/cell_text.h"
#include "dataio/data_target.h"
#include "dataio/shared_text.h"

void TargetTableShape(EDataTarget& target, int organization, const char* keyword, int& rows, int& columns) {
  const int observations = target.ObservationCount();
  const int series = target.RequestedSeriesCount();
  if (series <= 0) RaiseError(1839, keyword);
  if (organization == kOrganizeRows || organization == kOrganizeSeriesOnLines) {
    if (observations < 0) RaiseError(513);
    rows = series;
    columns = observations;
  } else {
    rows = observations < 0 ? -1 : observations;
    columns = series;
  }
}

int RowsThatFit(UNIT* unit, long rowBytes, int rows) {
  UNIT* io = unit ? unit->IoUnit() : nullptr;
  UNITDEVICE* device = io ? io->Device() : nullptr;
  if (!device || rowBytes <= 0) return 0;
  const long at = device->Tell();
  const long size = device->Size();
  if (at < 0 || size <= at) return 0;
  const long fit = (size - at) / rowBytes + 1;
  const long most = rows >= 0 ? std::min<long>(rows, fit) : fit;
  return static_cast<int>(std::min<long>(most, std::numeric_limits<int>::max()));
}

DataFree::DataFree() {}

// A cell takes at least a character and a separator.
int DataFree::ExpectedRows() { return RowsThatFit(unit, 2L * columnCount_, rowCount_); }

void DataFree::ReadSeries(EDataTarget& target) {
  target_ = &target;
  ETableRead::ReadSeries(target);
}

void DataFree::SetUnit(UNIT* u) {
  unit = u;
  content_->Bind(u);
}

int DataFree::Open() {
  if (!target_) return 0;
  TargetTableShape(*target_, organization, FormatKeyword(), rowCount_, columnCount_);
  hasDateColumn = false;
  labelMode = 0;
  dateOrderSet = false;
  // The layout is the target's: no date column is looked for.
  layoutKnown = true;
  // Rows to skip are lines: skip them and count the range from there.
  const int skip = topRow;
  for (int i = 0; i < skip && !content_->AtEndOfInput(); ++i) content_->SkipLine();
  topRow = 0;
  if (bottomRow != kLastRowOrColumn) bottomRow = bottomRow >= skip ? bottomRow - skip : 0;
  content_->row = 0;
  content_->column = 0;
  return 1;
}

int DataFree::NextCell(int& kind, int& row, int& column) {
  CONTENT& c = *content_;
  if (c.column >= columnCount_) {
    c.SkipLine();
    ++c.row;
    c.column = 0;
  }
  if (rowCount_ >= 0 && c.row >= rowCount_) return kind = kReadEndOfData;
  while (!c.ReadField(0)) {
    if (c.AtEndOfInput()) return kind = kReadEndOfData;
    c.SkipLine();
  }
  row = c.row;
  column = c.column++;
  // Plain numbers, the bulk of any data file, take the short way.
  const char* text = SharedText();
  const std::size_t length = std::strlen(text);
  double v = 0;
  bool integer = false;
  if (length && text[0] != ' ' && ParseWholeNumber(text, length, v, integer)) {
    value = v;
    return kind = (integer ? kReadInteger : kReadReal) | kReadFromText;
  }
  CellKind(kind);
  const int base = kind & 0xFF;
  value = base == kReadInteger || base == kReadReal ? CellValue() : 0.0;
  return kind;
}

void CopyFree::SendLine(const std::string& line) {
  if (!unit) return;
  if (blankPending_) PrintToUnit(unit, "\n");
  blankPending_ = false;
  PrintToUnit(unit, "%s\n", line);
}

void CopyFree::AddComment(const char* text, SeriesHeader*) { SendLine(text ? text : ""); }

void CopyFree::EndRow(std::int32_t) {
  SendLine(line_);
  line_.clear();
}

void CopyFree::BeginBlock(std::int32_t, std::int32_t index) {
  if (index > 0) line_ += '\n';
}

void CopyFree::EndBlock(std::int32_t) { blankPending_ = true; }

void CopyFree::WriteLabel(std::int32_t, std::int32_t, const char* text) {
  line_ += text ? text : "";
  line_ += ' ';
}

void CopyFree::WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) {
  if (IsNA(value)) return WriteNA(row, column);
  char buffer[400];
  FormatToBuffer(buffer, sizeof buffer, format ? format : numberFormat.c_str(), value);
  line_ += buffer;
  line_ += ' ';
}

void CopyFree::WriteInteger(std::int32_t, std::int32_t, std::int32_t value) {
  line_ += std::to_string(value);
  line_ += ' ';
}

void CopyFree::WriteNA(std::int32_t, std::int32_t) {
  char buffer[400];
  FormatToBuffer(buffer, sizeof buffer, "%^*s ", fieldWidth, "NA");
  line_ += buffer;
}

void CopyFree::EndFile() {
  if (!line_.empty()) EndRow(0);
}
