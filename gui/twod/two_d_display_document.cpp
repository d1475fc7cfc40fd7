/*
 * Shows a table of values with optional header lines above the grid, and finds cells by value or
 * extreme. The searches read cells through GetCellValue and end in MoveToFound, which makes the
 * cell current and shows the focus box there. Drawing, reserved height and window size all count
 * the same headerLines_ and LineHeight, so a change to the header's layout has to be made in each
 * of them.
 */
#include "gui/twod/two_d_display_document.h"

#include <algorithm>
#include <cmath>

#include "core/app/window_requests.h"
#include "core/text/na_value.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/navigator.h"
#include "gui/twod/document_menus.h"
#include "gui/window_dialogs/value_find_dialog.h"

ETwoDDisplayDocument::ETwoDDisplayDocument(WindowHost& host, int documentFlags, int tableFlags)
    : EWindow(host), EDocument(host), ETableEditDocument(host, 0) {
  // The busy state also decides whether AboveGridHeight leaves room for the edit line.
  if (documentFlags & kCellsReadOnly) SetBusy(1);
  const int optionBits[4] = {kOption1, kOption2, kOption3, kOption4};
  for (int i = 0; i < 4; ++i) options_[i] = (documentFlags & optionBits[i]) ? 1 : 0;
  // Mode 1 wins when both header bits are set.
  headerMode_ = (documentFlags & kHeaderMode1) ? 1 : (documentFlags & kHeaderMode2) ? 2 : 0;
  SetOptions(tableFlags);
}

int ETwoDDisplayDocument::GetCellValue(int, int, double* value) {
  *value = NAValue;
  // With this default no cell counts as a number, so both searches come up empty until a derived
  // class supplies values.
  return kCellNoNumber;
}

void ETwoDDisplayDocument::MoveToFound(int row, int column) {
  SetCurrentCell(row, column, kMoveByUser);
  RequestFocusRedraw();
  RedrawFocusBox(1);
}

void ETwoDDisplayDocument::Find() {
  double v = 0;
  if (RunValueFindDialog(Host(), &v)) FindValue(v);
}

int ETwoDDisplayDocument::FindValue(double v) {
  int rows = 0, columns = 0;
  GetTableSize(&rows, &columns);
  // The tolerance grows with the size of v. For v = 0 it is 0, and only an exact zero matches.
  const double tolerance = std::fabs(v) * kFindTolerance;
  double x = 0;
  // Goes row by row, each from left to right, and stops at the first match.
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      if (GetCellValue(row, column, &x) == kCellNumber && !IsNA(x) && std::fabs(x - v) <= tolerance) {
        MoveToFound(row, column);
        return 1;
      }
  Requests().Alert("Not found");
  return 0;
}

int ETwoDDisplayDocument::FindExtreme(int largest) {
  int rows = 0, columns = 0;
  GetTableSize(&rows, &columns);
  // An empty table gives a last row or column of -1, so the loops do not run and the result is 0.
  return FindExtremeIn(largest, 0, rows - 1, 0, columns - 1);
}

int ETwoDDisplayDocument::FindExtremeIn(int largest, int firstRow, int lastRow, int firstColumn, int lastColumn) {
  int bestRow = -1, bestColumn = -1;
  double best = 0, x = 0;
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = firstColumn; column <= lastColumn; ++column) {
      if (GetCellValue(row, column, &x) != kCellNumber || IsNA(x)) continue;
      // Strict comparisons: the first of equal cells wins.
      if (bestRow < 0 || (largest ? x > best : x < best)) {
        best = x;
        bestRow = row;
        bestColumn = column;
      }
    }
  // Without a number the current cell stays where it was.
  if (bestRow < 0) return 0;
  MoveToFound(bestRow, bestColumn);
  return 1;
}

void ETwoDDisplayDocument::UpdateDocumentMenus() {
  WindowHost& host = Host();
  for (int id : {command::kPrint, command::kClose, command::kFind}) EnableDocumentCommand(host, id, true);
  for (int id : {command::kSave, command::kSaveAs, command::kCut, command::kCopy, command::kCopySpecial,
                 command::kPaste, command::kDelete, command::kSelectAll, command::kFindNext, command::kReplace})
    EnableDocumentCommand(host, id, false);
  // Counts through the ids, so the view commands between these two must have consecutive values.
  for (int id = command::kViewTimeSeriesGraph; id <= command::kViewDataTable; ++id)
    EnableDocumentCommand(host, id, false);
}

int ETwoDDisplayDocument::OnTableKey(int message, int key, int isKeyDown) {
  // Navigation sees the key first; only a key it does not claim goes on to the table.
  switch (OnNavKey(key, isKeyDown)) {
    case ENavigator::kNavResetAndIgnore:
      Redraw();
      return 0;
    case ENavigator::kNavKeyTaken:
      // The typed text names the row to go to.
      SetCurrentCell(SeekKeyBuffer(), CurrentColumn(), kMoveByUser);
      return 1;
    default:
      return ETable::OnTableKey(message, key, isKeyDown);
  }
}

void ETwoDDisplayDocument::OnActivate() {
  ETableEditDocument::OnActivate();
  if (!IsReady()) return;
  // The focus state is set only if the box is not yet shown, but the box is redrawn either way.
  if (!FocusBoxShown()) {
    SetFocusState(1);
    RequestFocusRedraw();
  }
  RedrawFocusBox(1);
}

void ETwoDDisplayDocument::OnDeactivate() {
  if (FocusState() != 1) return;
  SetFocusState(0);
  RequestFocusHide();
  RedrawFocusBox(1);
}

void ETwoDDisplayDocument::Redraw() {
  // The DC is acquired only when there are header lines, and released in this same block before
  // the grid draws itself.
  if (headerLines_ > 0 && AcquireDC()) {
    const bool font = SelectTableFont();
    const ZoneRect zone = GetZoneRect();
    std::string text;
    for (int i = 0; i < headerLines_; ++i) {
      GetHeaderLine(i, text);
      // An empty line is skipped but keeps its space, since y is worked out from i.
      if (text.empty()) continue;
      const int y = zone.top + i * LineHeight() + 2;
      CellDrawing line;
      line.colourState = kStateTitle;
      // The pointer is good only until text changes, so the line is drawn before the next
      // GetHeaderLine.
      line.text = text.c_str();
      line.cellRect = ZoneRectToClient({y, zone.left + 2, y + LineHeight(), zone.right});
      line.textRect = line.cellRect;
      DrawCellText(line);
    }
    if (font) ReleaseTableFont();
    ReleaseDC();
  }
  ETable::Redraw();
}

void ETwoDDisplayDocument::OnResize() {
  const ZoneRect r = GetZoneRect();
  SetTableRect(r.top, r.left, r.bottom, r.right);
}

// The space between the zone's top and the grid: the header lines, and the edit line unless the
// cells are read-only. With 2 header lines of height 16 in a read-only table it is 32.
int ETwoDDisplayDocument::AboveGridHeight() const {
  return headerLines_ * LineHeight() + (Busy() ? 0 : EditLineHeight());
}

void ETwoDDisplayDocument::Initialize() {
  ETableEdit::Initialize();
  SetReservedHeight(AboveGridHeight());
}

bool ETwoDDisplayDocument::SizeToContent() {
  platform::WindowSystem* system = Host().System();
  // With no window there is nothing to size, and that counts as success.
  if (!system || GetFrameWindow() == platform::kNoWindow) return true;
  // Has to come before AboveGridHeight, which multiplies by the line height and would give no room
  // to the header lines while it is 0.
  if (LineHeight() == 0) MeasureFont();
  const platform::Rect area = Host().GetMDIClientRect();
  const int above = AboveGridHeight();
  int width = 0, height = 0;
  // The grid is offered what is left below the header; the clamp stops a low client area from
  // giving a negative height.
  GridContentSize(area.width, std::max(0, area.height - above), &width, &height);
  // Header lines start two pixels in and keep a margin at their end.
  std::string text;
  for (int i = 0; i < headerLines_; ++i) {
    GetHeaderLine(i, text);
    // The widest line decides if it is wider than the grid: a text 100 wide with characters 8 wide
    // needs 110.
    if (!text.empty()) width = std::max(width, 2 + TextWidth(text) + CharWidth());
  }
  // The height taken off before the grid was measured is added back here.
  GrowClientTo(width, height + above);
  return true;
}
