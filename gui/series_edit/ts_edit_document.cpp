// The series editor's series: naming, loading, the title, the value
// format, the rows the calendar folds the observations into, and what the
// grid shows in its cells and titles.
#include "gui/series_edit/ts_edit_document.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/text/na_value.h"
#include "gui/framework/document_manager.h"
#include "gui/window_dialogs/date_dialog.h"

namespace {

// Characters of the zero digits that a row title is measured by.
constexpr int kRowTitleDigits = 12;
// The notice every document gets when a series editor is set up.
constexpr int kSeriesEditorNotice = 1029;

// Counts the new series of the run that were named by default.
int newSeriesCounter = 0;

// Floor division, also for negative entries before the first row.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

TSEditDocument::TSEditDocument(WindowHost& host)
    : EWindow(host), EDocument(host), ETableEditDocument(host, 0), EUndoDocument(host), EExportDocument(host) {
  calendar_.SetDefault();
}

// The history's records own nothing, but the destructor clears the
// history through this class's operations.
TSEditDocument::~TSEditDocument() { ClearHistory(); }

int TSEditDocument::NameNewSeries(const char* name) {
  if (name && *name) {
    name_.assign(name, std::min<std::size_t>(std::strlen(name), kMaxNameLength));
  } else {
    char text[64];
    std::snprintf(text, sizeof text, GetDefaultNameFormat(), newSeriesCounter++);
    name_.assign(text, std::min<std::size_t>(std::strlen(text), kMaxNameLength));
  }
  count_ = 0;
  return RunDateDialog(Host(), name_.c_str(), &calendar_, 0);
}

void TSEditDocument::SetSeries(const char* name, const CalendarScheme& calendar, int count) {
  const std::string text = name ? name : "";
  name_ = text.substr(0, kMaxNameLength);
  calendar_ = calendar;
  count_ = std::max(0, count);
}

void TSEditDocument::GetSourceTitle(std::string& text) {
  text.clear();
  if (EDocument* owner = Owner()) text = owner->ComposeTitle();
}

void TSEditDocument::LoadSeries() {
  // The room behind the series as the design had it; the room in front
  // comes with the first prepend.
  block_.assign(static_cast<std::size_t>(count_) + 100, NAValue);
  origin_ = 0;
  first_ = 0;
  if (count_ > 0) {
    LoadValues();
    last_ = count_ - 1;
  } else {
    last_ = 0;
  }
  ChooseFormat();
  current_ = previous_ = 0;
  RefreshTitle();
  selectedFirst_ = snapshotFirst_ = 0;
  selectedLast_ = snapshotLast_ = -1;
  VViewScroll::StorePosition(0);
  HViewScroll::StorePosition(0);
  showOnPaint_ = 1;
  modified_ = 0;
}

void TSEditDocument::SetSeriesName(const std::string& name) {
  name_ = name.substr(0, kMaxNameLength);
  RefreshTitle();
}

void TSEditDocument::RefreshTitle() {
  std::string title = "Series Edit: " + name_;
  if (GetReadOnly()) title += " (Browse Only)";
  std::string source;
  GetSourceTitle(source);
  if (!source.empty()) title += " from " + source;
  SetTitleFromPath(title);
  Host().Documents().SetMenusStale(true);
}

// ---- The value format.

std::string TSEditDocument::FormatValue(double value) const {
  if (IsNA(value)) return "NA";
  char text[64];
  std::snprintf(text, sizeof text, format_, value);
  // Leading blanks of the fixed width help no one in the edit line.
  const char* start = text;
  while (*start == ' ') ++start;
  return start;
}

void TSEditDocument::ChooseFormat() {
  formatter_ = NumberFormatter();
  if (decimalWidth_ == kAutomatic)
    formatter_.Init(numberWidth_);
  else
    formatter_.InitFixed(decimalWidth_);
  for (int e = first_; e <= last_; ++e) formatter_.AddValue(Value(e));
  formatter_.BuildFormat(format_);
  columnChars_ = decimalWidth_ == kAutomatic ? numberWidth_ : formatter_.Width();
}

void TSEditDocument::FitFormat(double value) {
  if (!formatter_.AddValue(value)) return;
  formatter_.BuildFormat(format_);
  if (decimalWidth_ == kAutomatic) return;
  // A fixed decimal width widens the columns to the largest value.
  columnChars_ = formatter_.Width();
  MeasureLayout();
}

void TSEditDocument::SetLayout(int rowLength, int numberWidth, int decimalWidth) {
  requestedRowLength_ = rowLength > 0 ? rowLength : kAutomatic;
  numberWidth_ = numberWidth > 0 ? numberWidth : kAutomatic;
  decimalWidth_ = decimalWidth > 0 ? decimalWidth : kAutomatic;
  // Without a number width the decimals decide; without both the default.
  if (numberWidth_ == kAutomatic && decimalWidth_ == kAutomatic) numberWidth_ = kDefaultNumberWidth;
}

void TSEditDocument::ApplyLayout() {
  ChooseFormat();
  MeasureLayout();
  InvalidateZoneRect(GetZoneRect().top, GetZoneRect().left, GetZoneRect().bottom, GetZoneRect().right);
}

// ---- Rows.

void TSEditDocument::SetCalendarAlignment() {
  int length = kAutomatic, offset = 0;
  if (calendar_.panelKind != kPanelNone) {
    length = calendar_.panelSize;
  } else if (calendar_.scheme == kSchemeDaysPerWeek && calendar_.periods > 4) {
    length = calendar_.periods;
    const int d = calendar_.base;
    offset = calendar_.startYear >= 1000 ? (d + 6) % 7 : d % 7;
    if (offset < 0) offset += 7;
    if (offset >= length) offset = 0;
  } else if (calendar_.scheme == kSchemePeriodsPerYear && calendar_.periods > 1) {
    if (calendar_.periods % 4 == 0 || 4 % calendar_.periods == 0) {
      length = 4;
      offset = ((calendar_.startPeriod - 1) % 4 + 4) % 4;
    } else {
      length = calendar_.periods;
    }
  }
  calendarRowLength_ = requestedRowLength_ = length;
  rowOffset_ = offset;
}

int TSEditDocument::RowOfEntry(int entry) const { return FloorDiv(entry + rowOffset_, perRow_) - firstRow_; }

int TSEditDocument::ColumnOfEntry(int entry) const {
  const int column = (entry + rowOffset_) % perRow_;
  return column < 0 ? column + perRow_ : column;
}

void TSEditDocument::EntryToCell(int entry, int* row, int* column) const {
  *row = RowOfEntry(entry);
  *column = ColumnOfEntry(entry);
}

int TSEditDocument::CellToEntry(int row, int column) const {
  return (row + firstRow_) * perRow_ + column - rowOffset_;
}

void TSEditDocument::MeasureLayout() {
  if (LineHeight() == 0) MeasureFont();
  const int margin = CharWidth();
  AcquireDC();
  SelectTableFont();
  rowTitleWidth_ = RepeatedCharWidth(kRowTitleDigits, '0') + margin;
  columnWidth_ = std::max(1, RepeatedCharWidth(columnChars_, '0') + margin);
  ReleaseTableFont();
  ReleaseDC();
  if (requestedRowLength_ > 0) {
    perRow_ = requestedRowLength_;
  } else {
    const ZoneRect zone = GetZoneRect();
    perRow_ = std::max(1, (zone.right - zone.left - rowTitleWidth_) / columnWidth_);
  }
  const ZoneRect zone = GetZoneRect();
  SetTableRect(zone.top, zone.left, zone.bottom, zone.right);
  UpdateGeometry();
}

void TSEditDocument::UpdateGeometry() {
  const int oldFirstRow = firstRow_;
  firstRow_ = FloorDiv(first_ + rowOffset_, perRow_);
  // Rows put in front keep the view on the same observations.
  if (firstRow_ != oldFirstRow) VViewScroll::StorePosition(std::max(0, VViewScroll::Position() + oldFirstRow - firstRow_));
  UpdateScrollRanges();
  int row = 0, column = 0;
  EntryToCell(current_, &row, &column);
  VViewScroll::SetFocusItem(row, kFocusNoScroll);
  HViewScroll::SetFocusItem(column, kFocusNoScroll);
  editRow_ = row;
  editColumn_ = column;
}

std::string TSEditDocument::HeaderText() const { return calendar_.DescribeRange(first_ + 1, last_ + 1, 2); }

// ---- The grid.

int TSEditDocument::GetTableSize(int* rows, int* columns) {
  *rows = RowOfEntry(last_) + 1;
  *columns = perRow_;
  return 1;
}

int TSEditDocument::GetCellText(int row, int column, std::string& text, CellInfo* info) {
  const int entry = CellToEntry(row, column);
  if (entry < first_ || entry > last_) return BlankCellText(text, info);
  text = FormatValue(Value(entry));
  info->selected = entry >= selectedFirst_ && entry <= selectedLast_ ? 1 : 0;
  info->alignment = 1;
  info->spanEnd = CellInfo::kOwnColumn;
  return kCellText;
}

int TSEditDocument::IsCellSelected(int row, int column) {
  const int entry = CellToEntry(row, column);
  return entry >= selectedFirst_ && entry <= selectedLast_ && entry >= first_ && entry <= last_ ? 1 : 0;
}

int TSEditDocument::GetColumnTitle(int column, std::string& text, int* alignment) {
  *alignment = 1;
  if (calendar_.panelKind != kPanelNone) {
    const std::string label = calendar_.EntryToText(CellToEntry(0, column) + 1, true);
    const std::size_t slashes = label.find("//");
    text = slashes == std::string::npos ? label : label.substr(slashes + 2);
  } else {
    text = std::to_string(column + 1);
  }
  return 1;
}

int TSEditDocument::GetRowTitle(int row, std::string& text, int* alignment) {
  *alignment = 0;
  const int entry = CellToEntry(row, 0);
  if (calendar_.panelKind != kPanelNone)
    text = std::to_string(FloorDiv(entry + rowOffset_, perRow_) + 1);
  else
    text = calendar_.EntryToText(entry + 1, true);
  return 1;
}

// ---- The window.

void TSEditDocument::Initialize() {
  // A browse-only window shows its values without an editor.
  if (GetReadOnly()) SetBusy(1);
  ETableEdit::Initialize();
  SetInPlace(0);
  SetCalendarAlignment();
  MeasureLayout();
  Host().Documents().Broadcast(kSeriesEditorNotice, 0);
  Host().RefreshAfterCommand();
  if (!GetReadOnly()) SendUserMessage();
}

bool TSEditDocument::SizeToContent() {
  if (GetFrameWindow() == platform::kNoWindow) return true;
  // The rows follow the calendar's row length, set when the window is laid
  // out first: a system that reports a window's size only when it shows
  // it has not done so yet.
  if (!IsReady()) Relayout();
  const platform::Rect area = Host().GetMDIClientRect();
  const int above = GetReservedHeight();
  int width = 0, height = 0;
  GridContentSize(area.width, std::max(0, area.height - above), &width, &height);
  // The header follows the edit box in the edit line, as Redraw puts it.
  ClientRect box;
  GetEditBoxRect(&box);
  width = std::max(width, box.right + 10 + TextWidth(HeaderText()) + CharWidth());
  GrowClientTo(width, height + above);
  return true;
}

void TSEditDocument::OnResize() {
  MeasureLayout();
  ScrollEntryIntoView(current_, current_);
}

void TSEditDocument::Paint() {
  ETableEdit::Paint();
  if (showOnPaint_ && !GetReadOnly() && editor_) {
    showOnPaint_ = 0;
    ShowCurrentValue();
  }
}

void TSEditDocument::Redraw() {
  // The header line: the edit line's row, right of the edit box.
  if (AcquireDC()) {
    const bool font = SelectTableFont();
    ClientRect box;
    GetEditBoxRect(&box);
    const ClientRect whole = ZoneRectToClient(GetZoneRect());
    const std::string text = HeaderText();
    CellDrawing line;
    line.colourState = kStateTitle;
    line.text = text.c_str();
    line.cellRect = {box.right + 10, box.top, whole.right, box.bottom};
    line.textRect = line.cellRect;
    DrawCellText(line);
    if (font) ReleaseTableFont();
    ReleaseDC();
  }
  ETableEditDocument::Redraw();
}
