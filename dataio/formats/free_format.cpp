#include "dataio/formats/free_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "core/app/window_requests.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/lossless_number.h"
#include "core/text/na_value.h"
#include "core/text/text_encodings.h"
#include "dataio/cell_text.h"
#include "dataio/data_target.h"
#include "dataio/field_scanner.h"
#include "dataio/memory_text.h"
#include "dataio/shared_text.h"

void TargetTableShape(EDataTarget& target, int organization, const char* keyword, int& rows, int& columns) {
  const int observations = target.ObservationCount();
  const int series = target.RequestedSeriesCount();
  if (series <= 0) RaiseError(1850, keyword);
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

namespace {

// A first line of comma-separated headings (at least one no number) and a
// second line of as many commas: a file meant for FORMAT=CDF, whose
// headings free format would read as values.
bool LooksLikeHeadedCsv(const char* begin, const char* end) {
  const char* second = AfterLine(begin, end);
  if (second >= end) return false;
  const char* third = AfterLine(second, end);
  long commas = 0;
  bool label = false;
  std::string field;
  for (const char* p = begin;; ++p) {
    if (p < second && *p != ',' && *p != '\n' && *p != '\r') {
      field += *p;
      continue;
    }
    double value = 0;
    if (!field.empty() && (ClassifyFieldText(field, value) & 0xFF) == kReadLabel) label = true;
    field.clear();
    if (p >= second || *p != ',') break;
    ++commas;
  }
  return commas > 0 && label && std::count(second, third, ',') == commas;
}

}  // namespace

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
  // Classified whole, as the bulk loader does: a number is read to its
  // last digit however long it is.
  std::string field = c.Field();
  if (c.FieldHasNul()) field.resize(std::strlen(field.c_str()));  // a NUL byte ends the text
  double v = 0;
  kind = ClassifyFieldText(field, v);
  SetSharedText(field);
  value = v;
  return kind;
}

int DataFree::ItemField() {
  TextDataSource& s = ItemSource();
  if (s.ReadField(0)) return kItemRead;
  const int c = s.Get();
  if (c < 0) return kItemEndOfData;
  s.Unget(c);
  return kItemEndOfLine;
}

double DataFree::NumberField(const char* what, bool integer) {
  int kind = 0;
  CellKind(kind);
  const int base = kind & 0xFF;
  const bool refused = integer ? base != kReadInteger
                               : (base >= kReadYearDate && base <= kReadYearMonthDayDate) || base == kReadLabel ||
                                     (base >= kReadEmpty && base <= kReadEmptyOther);
  if (refused) RaiseError(1840, what, std::string(SharedText()));
  return CellValue();
}

int DataFree::ReadInteger(int& out) {
  const int code = ItemField();
  if (code != kItemRead) return code;
  const double v = std::trunc(NumberField("integer", true));
  out = v >= 2147483647.0 ? 2147483647 : v <= -2147483648.0 ? -2147483647 - 1 : static_cast<int>(v);
  return code;
}

int DataFree::ReadReal(double& out) {
  const int code = ItemField();
  if (code != kItemRead) return code;
  out = NumberField("real number", false);
  return code;
}

int DataFree::ReadComplex(double out[2]) {
  const int code = ItemField();
  if (code != kItemRead) return code;
  out[0] = NumberField("real part", false);
  out[1] = NAValue;
  if (ItemField() == kItemRead) out[1] = NumberField("imag part", false);
  return code;
}

int DataFree::ReadLabel(std::string& out) {
  const int code = ItemField();
  out.clear();
  if (code != kItemRead) return code;
  std::string text = SharedText();
  if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'' || text[0] == '^') && text.back() == text[0])
    text = text.substr(1, text.size() - 2);
  const std::size_t first = text.find_first_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, 16);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  out = text;
  return code;
}

int DataFree::ReadString(std::string& out) {
  TextDataSource& s = ItemSource();
  out.clear();
  int c = s.Get();
  while (c == '\n' || c == ' ' || c == '\t' || c == '\r') c = s.Get();
  if (c < 0) return kItemEndOfData;
  while (c >= 0 && c != '\n') {
    if (c != '\r') out += static_cast<char>(c);
    c = s.Get();
  }
  // At most 255 bytes, cut before a character.
  out.resize(Utf8CutLength(out, kSharedTextBytes - 1));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // The line end stays to be read: the next item starts on the next line.
  s.Unget('\n');
  return kItemRead;
}

void DataFree::NextLine() { ItemSource().SkipLine(); }

namespace {

constexpr std::size_t kLoadBytes = 8u << 20;
constexpr std::size_t kPieceBytes = 1u << 20;

// Lines split by one loader on the guess that each line with any field
// holds a whole row (the rest of the line unread). A line with fewer
// fields makes the piece irregular: its rows run over lines and must be
// taken in order.
struct FreePiece {
  ReadCellTable::Block block;
  int rows = 0;
  bool regular = true;
  // Missing values spelled nan: how many, the first and its row and column.
  long nanTexts = 0;
  int nanRow = 0, nanColumn = 0;
  std::string nanText;
  // The first field whose opening apostrophe took in what followed it.
  QuoteTook took;
};

// A scanned field, classified, into its cell of a table or block; true
// for a missing value spelled nan.
template <class Cells>
bool PutField(Cells& cells, int row, int column, std::string& field, const FieldResult& r) {
  double value = 0;
  // A NUL byte ends the text, as it does in the shared text buffer.
  if (r.nul) field.resize(std::strlen(field.c_str()));
  const int kind = ClassifyFieldText(field, value);
  cells.Put(row, column, kind, value, CellKeepsText(kind) ? std::string_view(field) : std::string_view());
  return (kind & 0xFF) == kReadMissing && IsNaNSpelling(field);
}

void SplitRows(const char* begin, const char* end, int columns, FreePiece& piece) {
  piece.block.ReserveRows(CountLines(begin, end));
  MemoryText in(begin, end);
  std::string field;
  while (!in.AtEnd()) {
    int column = 0;
    while (column < columns) {
      const char* at = in.Position();
      const FieldResult r = ScanField(in, field, FieldSplitting{}, true);
      if (!r.read) break;
      if (r.quoteTookFields) piece.took.Note(at, field);
      if (PutField(piece.block, piece.rows, column, field, r) && piece.nanTexts++ == 0) {
        piece.nanRow = piece.rows;
        piece.nanColumn = column;
        piece.nanText = field;
      }
      ++column;
    }
    if (column > 0 && column < columns) {
      piece.regular = false;
      return;
    }
    if (column == columns) ++piece.rows;
    in.SkipLine();
  }
  piece.block.SetRows(piece.rows);
}

}  // namespace

bool DataFree::LoadInOrder(const char* begin, const char* end, const char*& stop) {
  CONTENT& c = *content_;
  MemoryText in(begin, end);
  std::string field;
  for (;;) {
    if (c.column >= columnCount_) {
      in.SkipLine();
      ++c.row;
      c.column = 0;
    }
    if (rowCount_ >= 0 && c.row >= rowCount_) {
      stop = in.Position();
      return true;
    }
    const char* at = in.Position();
    const FieldResult r = ScanField(in, field, FieldSplitting{}, true);
    if (!r.read) {
      if (!in.SkipLine()) return false;
      continue;
    }
    if (r.quoteTookFields) took_.Note(at, field);
    if (PutField(cells_, c.row, c.column, field, r)) NoteNaNTexts(1, c.row, c.column, field);
    ++c.column;
  }
}

void DataFree::ReportQuoteTook(const char* block, long linesBefore) {
  if (!took_.at || tookTold_) return;
  tookTold_ = true;
  const long line = linesBefore + static_cast<long>(std::count(block, took_.at, '\n')) + 1;
  std::string text = took_.text.substr(0, Utf8CutLength(took_.text, 60));
  std::replace(text.begin(), text.end(), '\n', ' ');
  if (text.size() < took_.text.size()) text += "...";
  ReportWarning(3466, line, text);
  took_ = QuoteTook();
}

void DataFree::LoadCells() {
  LoadFileCells();
  if (headedCsv_) {
    const std::string path = unit ? unit->FileName() : std::string();
    ReportWarning(3462, path.substr(path.find_last_of('/') + 1));
  }
  // Without a date column the observations are the rows read; an open
  // range closes there.
  observations = cells_.Rows();
}

void DataFree::LoadFileCells() {
  UNIT* io = unit ? unit->IoUnit() : nullptr;
  UNITDEVICE* device = io ? io->Device() : nullptr;
  const long start = device && device->DeviceType() == UNITDEVICE::kFile ? device->Tell() : -1;
  if (start < 0 || io->endOfFile || TextRepeatFlag() || columnCount_ <= 0) return ETableRead::LoadCells();
  CONTENT& c = *content_;
  c.row = c.column = 0;
  std::vector<char> buffer;
  std::size_t held = 0;
  long base = start;  // the file offset of buffer[0]
  bool first = start == 0, atEnd = false, inOrder = false;
  bool atFileStart = start == 0;
  headedCsv_ = false;
  tookTold_ = false;
  took_ = QuoteTook();
  long linesBefore = 0;  // the lines of the blocks before this one
  long rowsSoFar = 0;
  while (!atEnd) {
    long markBytes = 0;
    const std::size_t size = ReadTextBlock(*device, buffer, held, kLoadBytes, first, atEnd, markBytes);
    base += markBytes;
    const char* begin = buffer.data();
    const char* end = begin + size;
    const char* cut = WholeLinesEnd(begin, end, atEnd);
    if (cut == begin && !atEnd) {  // one line longer than the buffer: read more
      held = size;
      continue;
    }
    if (atFileStart) {
      bool decimalComma = false;
      if (SemicolonSeparated(begin, cut, decimalComma))
        RaiseError(3422, decimalComma ? " and its numbers have decimal commas" : "", FormatKeyword());
      headedCsv_ = LooksLikeHeadedCsv(begin, cut);
    }
    atFileStart = false;
    const char* from = begin;
    if (!inOrder) {
      const std::vector<const char*> starts = LinePieces(begin, cut, kPieceBytes);
      std::vector<FreePiece> pieces(starts.size() - 1);
      std::vector<std::thread> workers;
      for (std::size_t i = 1; i < pieces.size(); ++i)
        workers.emplace_back(SplitRows, starts[i], starts[i + 1], columnCount_, std::ref(pieces[i]));
      SplitRows(starts[0], starts[1], columnCount_, pieces[0]);
      for (std::thread& w : workers) w.join();
      // Whole pieces go in while every line held whole rows and the rows
      // wanted go on past them; the rest is taken in order.
      for (std::size_t i = 0; i < pieces.size() && !inOrder; ++i) {
        FreePiece& p = pieces[i];
        if (p.regular && (rowCount_ < 0 || rowsSoFar + p.rows < rowCount_)) {
          NoteNaNTexts(p.nanTexts, static_cast<int>(rowsSoFar) + p.nanRow, p.nanColumn, p.nanText);
          if (p.took.at) took_.Note(p.took.at, p.took.text);
          rowsSoFar += p.rows;
          cells_.AppendBlock(std::move(p.block));
          from = starts[i + 1];
        } else {
          inOrder = true;
          c.row = static_cast<int>(rowsSoFar);
        }
      }
    }
    if (inOrder) {
      const char* stop = nullptr;
      const bool complete = LoadInOrder(from, cut, stop);
      ReportQuoteTook(begin, linesBefore);
      if (complete) {
        // The rows are complete: the unit goes on after the last one.
        const long at = base + static_cast<long>(stop - begin);
        device->Seek(at, 0);
        io->endOfFile = 0;
        io->lineStart = 1;
        io->linePosition = at;
        rows = cells_.Rows();
        columns = cells_.Columns();
        return;
      }
    }
    ReportQuoteTook(begin, linesBefore);
    linesBefore += static_cast<long>(std::count(begin, cut, '\n'));
    char text[48];
    std::snprintf(text, sizeof text, "Processing Row %ld", static_cast<long>(cells_.Rows()));
    Requests().ProgressText(text);
    held = static_cast<std::size_t>(end - cut);
    if (held) std::memmove(buffer.data(), cut, held);
    base += static_cast<long>(cut - begin);
  }
  // The data ran to the end of the file.
  io->endOfFile = 1;
  io->lineStart = 1;
  rows = cells_.Rows();
  columns = cells_.Columns();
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

bool CopyFree::BeginBlock(std::int32_t, std::int32_t index) {
  if (index > 0) line_ += '\n';
  return index > 0;
}

bool CopyFree::EndBlock(std::int32_t) {
  blankPending_ = true;
  return true;
}

void CopyFree::WriteLabel(std::int32_t, std::int32_t, const char* text) {
  line_ += text ? text : "";
  line_ += ' ';
}

void CopyFree::WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) {
  if (IsNA(value)) return WriteNA(row, column);
  const char* chosen = format ? format : numberFormat.c_str();
  if (std::strcmp(chosen, kPlainNumberFormat) == 0) {
    line_ += LosslessRealText(value);
  } else {
    char buffer[400];
    FormatToBuffer(buffer, sizeof buffer, chosen, value);
    line_ += buffer;
  }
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
