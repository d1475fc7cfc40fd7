/*
 * Reads and writes fixed-column text by walking a parsed FORTRAN format from one data item to the
 * next. FortranWalk::Next hands the control items it passes to an Actions object: the reader's
 * actions consume input, the writer's add to the pending output line. On input, ReadField leaves
 * the characters in the shared text buffer and the item's index in content_->item; CellKind and
 * CellValue work from these, so they must run before the next read. On output, BeginRow restarts
 * the walk, the value writers take one data item apiece, and EndRow sends the line.
 */
#include "dataio/formats/fortran_data.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "dataio/cell_text.h"
#include "dataio/data_target.h"
#include "dataio/formats/free_format.h"
#include "dataio/read_records.h"
#include "dataio/shared_text.h"

namespace {

bool IsData(char c) {
  return c == 'A' || c == 'D' || c == 'E' || c == 'F' || c == 'G' || c == 'I' || c == 'Z';
}

}  // namespace

// ---- the walk

void FortranWalk::Parse(const std::string& text) {
  format_.Parse(text);
  items_ = format_.Items();
  // Restart writes one count per item, so this vector must have the length of items_ first.
  groupsLeft_.assign(items_.size(), 0);
  Restart();
}

void FortranWalk::Enter(int index) {
  position_ = index;
  // An index past the end gets a count of 0, and Next then falls out of its loop.
  left_ = index < static_cast<int>(items_.size()) ? Item(index).repeat : 0;
}

void FortranWalk::Restart() {
  for (std::size_t i = 0; i < items_.size(); ++i) groupsLeft_[i] = items_[i].repeat - 1;
  // Past the outer opening parenthesis; inner ones are stepped into as met.
  Enter(items_.empty() ? 0 : 1);
}

int FortranWalk::Next(bool stop, Actions& actions) {
  const int n = static_cast<int>(items_.size());
  // Two record ends with no data item between them: the reverted part of
  // the format holds none, and the walk would never end.
  int emptyRecords = 0;
  while (position_ < n) {
    const FortranFormat::Item& item = Item(position_);
    if (item.descriptor == '(') {
      // Refilled at each entry from outside, so an inner group runs in full on every pass of the
      // group around it: 2(I2,3(F4.1)) gives three F4.1 after each I2.
      groupsLeft_[static_cast<std::size_t>(position_)] = item.repeat - 1;
      Enter(position_ + 1);
      continue;
    }
    if (item.descriptor == ')') {
      // A closing parenthesis keeps in decimals the distance back to its opening one; a width of 1
      // marks the one that ends the whole format.
      const int open = position_ - item.decimals;
      if (item.width != 1) {
        int& groupLeft = groupsLeft_[static_cast<std::size_t>(open)];
        if (groupLeft > 0) {
          --groupLeft;
          // Jumps past the opening parenthesis, because going through it would refill the count
          // and the group would never end. With a repeat of 2 the count starts at 1, so the first
          // close loops back and the second goes on.
          Enter(open + 1);
        } else {
          Enter(position_ + 1);
        }
        continue;
      }
      if (stop || ++emptyRecords > 1) return -1;
      actions.EndRecord();
      // Reversion: back into the last group, with its full repeat count.
      int back = position_ - 1;
      while (back > 0 && Item(back).descriptor != '(') --back;
      // An inner group is entered at its parenthesis, so the branch above refills its count. Index
      // 0 is the outer parenthesis, which is stepped over as in Restart.
      if (back > 0)
        Enter(back);
      else
        Enter(1);
      continue;
    }
    if (left_ <= 0) {
      Enter(position_ + 1);
      continue;
    }
    // Stop mode returns before the count is touched, so the pending item is not used up.
    if (stop && (item.descriptor == ':' || IsData(item.descriptor))) return -1;
    if (IsData(item.descriptor)) {
      --left_;
      // The position stays on the item while its count lasts: 2F8.3 returns the same index twice,
      // and the third call moves on.
      return position_;
    }
    --left_;
    switch (item.descriptor) {
      case '/':
        actions.EndRecord();
        break;
      case 'X':
        actions.Skip(item.width);
        break;
      case 'H':
        actions.Literal(item.text);
        break;
      case 'B':
        actions.BlankMode(item.width);
        break;
      default:
        break;
    }
  }
  return -1;
}

// ---- the reader

struct DataFortran::ReadActions : FortranWalk::Actions {
  explicit ReadActions(CONTENT& c) : content(c) {}
  void EndRecord() override { content.TextSource::SkipLine(0); }
  void Skip(int width) override {
    for (int i = 0; i < width; ++i) {
      const int ch = content.Get();
      if (ch == '\n' || ch < 0) {
        // The line end is put back so that a skip over a short line cannot run into the next one.
        if (ch == '\n') content.UngetChar(ch);
        return;
      }
    }
  }
  void Literal(const std::string&) override {}
  void BlankMode(int mode) override { content.blankMode = mode; }
  CONTENT& content;
};

void DataFortran::ReadSeries(EDataTarget& target) {
  // Stored before the base reader runs, since Open gives up without a target.
  target_ = &target;
  ETableRead::ReadSeries(target);
}

void DataFortran::SetUnit(UNIT* u) {
  unit = u;
  content_->Bind(u);
}

int DataFortran::Open() {
  if (!target_) return 0;
  TargetTableShape(*target_, organization, "FORTRAN", rowCount_, columnCount_);
  hasDateColumn = false;
  labelMode = 0;
  dateOrderSet = false;
  layoutKnown = true;
  ReadActions actions(*content_);
  const int skip = topRow;
  for (int i = 0; i < skip && !content_->AtEndOfInput(); ++i) {
    walk_.Next(true, actions);
    walk_.Restart();
    content_->TextSource::SkipLine(0);
  }
  topRow = 0;
  // Skipped rows are already consumed, so the range is counted from here: with 3 skipped, a bottom
  // row of 10 becomes 7. The open-ended marker must stay as it is.
  if (bottomRow != kLastRowOrColumn) bottomRow = bottomRow >= skip ? bottomRow - skip : 0;
  walk_.Restart();
  // The walks over skipped rows may have met a B item, so the mode is reset after them.
  content_->blankMode = 0;
  content_->row = 0;
  content_->column = 0;
  return 1;
}

int DataFortran::ReadField() {
  CONTENT& c = *content_;
  ReadActions actions(c);
  c.item = walk_.Next(false, actions);
  char* text = SharedText();
  text[0] = '\0';
  if (c.item < 0) return 0;
  const int width = walk_.Item(c.item).width;
  std::string field;
  bool ended = false;
  for (int i = 0; i < width; ++i) {
    const int ch = c.Get();
    if (ch < 0) {
      ended = true;
      break;
    }
    if (ch == '\n') {
      // With the line end put back, the remaining items of a short line read as empty fields and
      // the next line stays untouched.
      c.UngetChar(ch);
      break;
    }
    if (ch == '\r') continue;
    field += static_cast<char>(ch);
  }
  // Characters cut short by the end of the input still count as a field; only an empty read there
  // is the end of the data.
  if (ended && field.empty()) return 0;
  if (c.blankMode == 0) {
    while (!field.empty() && field.back() == ' ') field.pop_back();
  } else {
    // Leading blanks go and later ones become zeros: " 12  " in a field of width 5 reads as 1200.
    // An all-blank field stays blank.
    const std::size_t first = field.find_first_not_of(' ');
    field = first == std::string::npos ? std::string() : field.substr(first);
    for (char& ch : field)
      if (ch == ' ') ch = '0';
  }
  SetSharedText(field);
  return 1;
}

void DataFortran::NextRecord() {
  CONTENT& c = *content_;
  ReadActions actions(c);
  // Control items up to the next data item must be performed before Restart, which forgets the
  // place in the format.
  walk_.Next(true, actions);
  walk_.Restart();
  c.blankMode = 0;
  c.TextSource::SkipLine(0);
}

int DataFortran::NextCell(int& kind, int& row, int& column) {
  CONTENT& c = *content_;
  // The record is ended when the next cell is asked for, ahead of the row check, so the unit also
  // moves past the last wanted row. A row may span lines: five columns under (2F8.3) revert twice
  // and take lines of 2, 2 and 1 values.
  if (c.column >= columnCount_) {
    ++c.row;
    c.column = 0;
    NextRecord();
  }
  // A negative row count means the target does not know its length, and reading goes on to the end
  // of the input.
  if (rowCount_ >= 0 && c.row >= rowCount_) return kind = kReadEndOfData;
  if (c.AtEndOfInput() || !ReadField()) return kind = kReadEndOfData;
  row = c.row;
  column = c.column++;
  CellKind(kind);
  const int base = kind & 0xFF;
  value = base == kReadInteger || base == kReadReal ? CellValue() : 0.0;
  if (base == kReadInteger || base == kReadReal) kind = base;
  return kind;
}

void DataFortran::CellKind(int& kind) {
  // Fields are right-aligned: leading blanks say nothing of the kind.
  char* text = SharedText();
  const std::size_t blanks = std::strspn(text, " ");
  // The ranges overlap, hence memmove, and the extra byte carries the terminator. All-blank text
  // is left alone.
  if (blanks > 0 && text[blanks] != '\0') std::memmove(text, text + blanks, std::strlen(text + blanks) + 1);
  ETableRead::CellKind(kind);
  const int base = kind & 0xFF;
  if (base >= kReadYearDate && base <= kReadYearMonthDayDate) kind = kReadUnreadable;
  else if (base >= kReadEmpty && base <= kReadEmptyOther) kind = kReadReal;
}

double DataFortran::CellValue() {
  const char* text = SharedText();
  if (std::strspn(text, " ") == std::strlen(text)) return missingAnswer == 1 ? NAValue : 0.0;
  double v = 0;
  if (std::sscanf(text, "%lf", &v) != 1) return NAValue;
  const int item = content_->item;
  if (item >= 0 && !std::strchr(text, '.')) {
    const int decimals = walk_.Item(item).descriptor == 'I' ? 0 : walk_.Item(item).decimals;
    if (decimals > 0) v /= std::pow(10.0, decimals);
  }
  return v;
}

int DataFortran::RestartItems() {
  walk_.Restart();
  content_->blankMode = 0;
  content_->item = -1;
  return 1;
}

int DataFortran::ItemField() {
  if (ReadField()) return kItemRead;
  // ReadField fails with no item when the format yields no data item, and with an item chosen when
  // the input ran out.
  return content_->item < 0 ? kItemEndOfLine : kItemEndOfData;
}

double DataFortran::NumberItem(const char* what, bool integer) {
  const char* text = SharedText();
  const bool blank = std::strspn(text, " ") == std::strlen(text);
  // Copied before CellKind, which shifts the text in the shared buffer, so the message shows the
  // field as read.
  const std::string shown = text;
  int kind = 0;
  CellKind(kind);
  const int base = kind & 0xFF;
  // Blank needs its own test, because CellKind reports a blank field as a real, which the integer
  // check would refuse.
  const bool refused = integer ? !blank && base != kReadInteger
                               : base == kReadUnreadable || base == kReadLabel;
  if (refused) RaiseError(1840, what, shown);
  return CellValue();
}

int DataFortran::ReadInteger(int& out) {
  const int code = ItemField();
  if (code != kItemRead) return code;
  const double v = std::trunc(NumberItem("integer", true));
  // NA is caught first and becomes 0; values outside the int range are clamped, because casting
  // them would be undefined.
  out = IsNA(v) ? 0 : v >= 2147483647.0 ? 2147483647 : v <= -2147483648.0 ? -2147483647 - 1 : static_cast<int>(v);
  return code;
}

int DataFortran::ReadReal(double& out) {
  const int code = ItemField();
  if (code != kItemRead) return code;
  out = NumberItem("real number", false);
  return code;
}

int DataFortran::ReadComplex(double out[2]) {
  const int code = ItemField();
  if (code != kItemRead) return code;
  out[0] = NumberItem("real part", false);
  out[1] = NAValue;
  // A missing second item leaves the imaginary part NA, and the call still reports the first
  // item's success.
  if (ItemField() == kItemRead) out[1] = NumberItem("imag part", false);
  return code;
}

int DataFortran::TextItem(std::string& out, std::size_t limit) {
  const int code = ItemField();
  out.clear();
  if (code != kItemRead) return code;
  // CellKind is not called here, so leading blanks stay part of the text. The cut comes first,
  // then trailing blanks go.
  out = std::string(SharedText()).substr(0, limit);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return code;
}

int DataFortran::ReadLabel(std::string& out) { return TextItem(out, 16); }

int DataFortran::ReadString(std::string& out) { return TextItem(out, kSharedTextBytes - 1); }

// ---- the writer

struct CopyFortran::WriteActions : FortranWalk::Actions {
  explicit WriteActions(CopyFortran& w) : writer(w) {}
  void EndRecord() override { writer.EndLine(); }
  void Skip(int width) override {
    char buffer[400];
    // The cap of 390 keeps the blanks within the 400-byte buffer; the other writers use the same
    // limit.
    FormatToBuffer(buffer, sizeof buffer, "%*s", width < 390 ? width : 390, "");
    writer.Send(buffer);
  }
  void Literal(const std::string& text) override { writer.Send(text); }
  CopyFortran& writer;
};

void CopyFortran::Send(const std::string& text) { line_ += text; }

void CopyFortran::EndLine() {
  if (unit) PrintToUnit(unit, "%s\n", line_);
  // Cleared even without a unit, so the text cannot run into the next line.
  line_.clear();
}

void CopyFortran::AddComment(const char* text, SeriesHeader*) {
  if (unit) PrintToUnit(unit, "%s\n", text ? text : "");
}

void CopyFortran::BeginRow(std::int32_t) { walk_.Restart(); }

void CopyFortran::EndRow(std::int32_t) { EndLine(); }

const FortranFormat::Item& CopyFortran::NextData(const char* accepted, const char* what) {
  WriteActions actions(*this);
  const int index = walk_.Next(false, actions);
  // The index is used right below, so this relies on RaiseError not returning. The question mark
  // stands in for the descriptor when the format has no data item to give.
  if (index < 0) RaiseError(1823, std::string("?"), what);
  const FortranFormat::Item& item = walk_.Item(index);
  if (!std::strchr(accepted, item.descriptor)) RaiseError(1823, std::string(1, item.descriptor), what);
  return item;
}

void CopyFortran::WriteLabel(std::int32_t, std::int32_t, const char* text) {
  const FortranFormat::Item& item = NextData("A", "STRING");
  char buffer[400];
  const int w = item.width < 390 ? item.width : 390;
  FormatToBuffer(buffer, sizeof buffer, "%-*.*Fs", w, w, text ? text : "");
  Send(buffer);
}

void CopyFortran::WriteDate(std::int32_t, std::int32_t, const char* date) {
  const FortranFormat::Item& item = NextData("A", "DATE");
  char buffer[400];
  const int w = item.width < 390 ? item.width : 390;
  FormatToBuffer(buffer, sizeof buffer, "%-*.*Fs", w, w, date ? date : "");
  Send(buffer);
}

void CopyFortran::WriteReal(std::int32_t row, std::int32_t column, double value, const char*) {
  // Must come before NextData: WriteNA takes a data item itself, and a second one taken here would
  // shift the later columns.
  if (IsNA(value)) return WriteNA(row, column);
  const FortranFormat::Item& item = NextData("IFGED", "REAL");
  char buffer[512];
  if (item.descriptor == 'I') {
    const double t = std::trunc(value);
    const long v = t >= 2147483647.0 ? 2147483647L : t <= -2147483648.0 ? -2147483648L : static_cast<long>(t);
    std::snprintf(buffer, sizeof buffer, "%*ld", item.width, v);
  } else {
    const char letter = item.descriptor == 'F' ? 'f' : item.descriptor == 'G' ? 'g' : 'e';
    char format[32];
    // Builds the number format from the item: F8.3 becomes %8.3lf, and both E and D print with e.
    std::snprintf(format, sizeof format, "%%%d.%dl%c", item.width, item.decimals, letter);
    FormatToBuffer(buffer, sizeof buffer, format, value);
  }
  Send(buffer);
}

void CopyFortran::WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) {
  // A double holds any 32-bit integer exactly, and this way the item may be any numeric
  // descriptor: 7 under F8.3 prints as 7.000.
  WriteReal(row, column, static_cast<double>(value), nullptr);
}

void CopyFortran::WriteNA(std::int32_t, std::int32_t) {
  // NA uses up a numeric item like any value, which keeps the following columns matched to their
  // items.
  const FortranFormat::Item& item = NextData("IFGED", "REAL");
  char buffer[400];
  const int w = item.width < 390 ? item.width : 390;
  FormatToBuffer(buffer, sizeof buffer, "%^*s", w, "NA");
  Send(buffer);
}
