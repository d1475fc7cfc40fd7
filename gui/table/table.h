#pragma once
// The framework's grid view: column titles across the top, row titles
// down the left, cells of varying column widths and one row height, a
// current cell marked by the focus box, movement by keys and mouse,
// scrolling by rows and columns, and painting of only what meets the
// update rectangle. The grid holds no data: a derived class answers the
// size, the cells' texts, the titles and the widths. Cells are (row,
// column) everywhere; pixel offsets in the grid are 64-bit.
#include <cstdint>
#include <string>

#include "gui/framework/drag_drop.h"
#include "gui/framework/event_handler.h"
#include "gui/framework/multiple_choice.h"
#include "gui/table/table_scrollers.h"

// What GetCellText tells the painter about a cell besides its text.
struct CellInfo {
  // Span ends: the cell covers its own column only, or runs to the right
  // edge of the view; any other value is the last column it covers.
  static constexpr int kOwnColumn = -32764;
  static constexpr int kToViewEdge = -999;

  int selected = 0;
  int alignment = 0;  // 0 left, 1 right, 2 centred, 5 on the decimal point
  int decimals = 0;   // for alignment 5
  int borders = 0;    // 1 bottom, 2 left, 4 right, 8 top
  int spanEnd = kOwnColumn;
};

// What GetCellText answers: how the cell is drawn.
enum CellKind : int {
  kCellBlankTitle = -2,  // empty, in title colours
  kCellTitleText = 0,    // text in title colours
  kCellText = 1,         // a normal cell with text
  kCellCovered = 2,      // not drawn: a span covers it (2 or more)
};

// A rectangle in grid coordinates (zone order), 64-bit: a cell far down a
// long table lies far below the view.
struct GridRect {
  std::int64_t top = 0, left = 0, bottom = 0, right = 0;
};

class ETable : public HTableScroll,
               public VTableScroll,
               public virtual EMultipleChoice,
               public virtual EDragDrop,
               public virtual EEventHandler {
 public:
  // How SetCurrentCell's move came about; passed on to CanLeaveCell.
  enum MoveHow { kMoveByUser = 0 };
  // The Enter direction: Enter does not move, moves down, moves right
  // (Home and End then act on columns).
  enum EnterDirection { kEnterStays = 0, kEnterDown = 1, kEnterRight = 2 };
  // Colour states of the painter.
  enum CellState { kStateNormal = 0, kStateTitle = 1, kStateSelected = 2 };

  ETable();

  // Virtual operations, in the order of the table's slots.
  virtual void GetCellRect(GridRect* out, int row, int column);
  // The row (column) under a point relative to the cell view's top left,
  // counted from the first visible one: -1 before the view, -2 past the
  // last row (column).
  virtual int RowFromPoint(int x, int y);
  virtual int ColumnFromX(int x, int y);
  virtual void RequestCellEdit() {}
  // A double click or Enter on a cell.
  virtual void OnCellActivate(int row, int column) {}
  virtual int IsReadOnly() { return 0; }
  virtual int DisplayToItem(int index) { return index; }
  virtual void GetCurrentCellRect(GridRect* out) { GetCellRect(out, CurrentRow(), CurrentColumn()); }
  virtual int GetReservedHeight() { return reservedHeight_; }
  // The colour state of a cell from its selected flag and GetCellText's
  // result.
  virtual int ClassifyMove(int selected, int result);
  virtual void AdjustCellRect(ZoneRect* rect) {}
  // 1: draw the cell at this client rectangle.
  virtual int CanDrawCell(ClientRect rect) { return 1; }
  // Clears the repaint hold and validates the rectangle.
  virtual void ValidateCells(const ZoneRect& rect);
  // 0 when CanLeaveCell refused and nothing moved.
  virtual int SetCurrentCell(int row, int column, int how);
  // Selection tables answer the cell's change state.
  virtual int IsCellSelected(int row, int column) { return 0; }
  virtual int GetTableSize(int* rows, int* columns) {
    *rows = 0;
    *columns = 0;
    return 0;
  }
  // Fills text and info; the result is a CellKind. The painter keeps the
  // selected flag, alignment and span end between cells, so every answer
  // sets them.
  virtual int GetCellText(int row, int column, std::string& text, CellInfo* info) = 0;
  virtual int GetColumnTitle(int column, std::string& text, int* alignment) {
    text.clear();
    *alignment = 1;
    return 0;
  }
  // (GetColumnWidth comes from the column scroller.)
  // The widths of columns first..last; last kOwnColumn gives first's width,
  // last kToViewEdge the right edge of the column view (a coordinate).
  virtual std::int64_t ColumnsWidth(int first, int last);
  virtual int GetRowHeight() { return VViewScroll::PixelsPerUnit(); }
  virtual int GetRowTitle(int row, std::string& text, int* alignment) {
    text.clear();
    *alignment = 1;
    return 0;
  }
  virtual int GetRowTitleWidth(int row) { return 0; }
  virtual int GetRowHeightAt(int row) { return GetRowHeight(); }
  virtual int OnTableKey(int message, int key, int isKeyDown);
  // 0: not handled, the table moves.
  virtual int DoKeyAction(int action) { return 0; }
  // 1 when an open, modified edit was reverted.
  virtual int RevertEdit() { return 0; }
  // Around every keyboard move.
  virtual void BeginMouseSelect(int key, int isKeyDown) {}
  virtual void ExtendMouseSelect(int key, int isKeyDown) {}
  virtual int CanLeaveCell(int row, int column, int how);
  // Nonzero consumes a mouse event before OnMouse handles it.
  virtual int OnCellEditKey(int action, int keys, int x, int y) { return 0; }

  // Overrides of the window parts.
  void Redraw() override { Paint(); }
  void Paint() override;
  void Initialize() override;
  int OnMouse(int action, int keys, int x, int y) override;
  int OnKey(int message, int key, int isKeyDown) override { return OnTableKey(message, key, isKeyDown); }
  void OnHScroll(int code, int position) override { HViewScroll::OnScrollCode(code, position); }
  void OnVScroll(int code, int position) override { VViewScroll::OnScrollCode(code, position); }
  bool GetFocusBox(ClientRect* box) override;
  bool GetAltFocusBox(ClientRect* box) override;
  void SelectAtPointer(int keys, const SelectCell& cell) override;
  void ExtendToPointer(int x, int y, int keys) override;
  void RedrawSelection() override;
  // The table's current cell anchors the selection steps.
  void GetAnchorCell(SelectCell* out) override { *out = {CurrentRow(), CurrentColumn()}; }

  // A ready body for GetCellText of kinds without content.
  static int BlankCellText(std::string& text, CellInfo* info);

  void MeasureFont();
  void SetTableRect(int top, int left, int bottom, int right);
  // The pixels the grid takes to show whole, each counted up to its limit:
  // across, the row titles and every column, further where a text that
  // spans columns runs on (in the rows within the height); down, the title
  // row and every row.
  void GridContentSize(int maxWidth, int maxHeight, int* width, int* height);
  // After the model's size changed.
  void UpdateScrollRanges();
  void ScrollCellIntoView(int previousRow, int previousColumn);
  void RedrawCell(int row, int column);
  int LastFullyVisibleColumn(int first);
  int FirstColumnFittingBefore(int last);
  int VisibleRowCount();
  // 1 when the zone point lies on a cell; row and column as RowFromPoint
  // and ColumnFromX give them (column -3 when the row failed).
  int PointToCell(int* row, int* column, int x, int y);
  // Rows 0..lastRow, every column, as tab-separated lines; the alert
  // when the clipboard is held elsewhere. 1 when copied.
  int CopyToClipboard(int ignored, int lastRow);

  int CurrentRow() const { return VViewScroll::Focus(); }
  int CurrentColumn() const { return HViewScroll::Focus(); }
  int LineHeight() const { return lineHeight_; }
  int CharWidth() const { return charWidth_; }
  int LinesPerRow() const { return linesPerRow_; }
  void SetLinesPerRow(int lines) { linesPerRow_ = lines > 0 ? lines : 1; }
  int EnterDirectionNow() const { return enterDirection_; }
  void SetEnterDirection(int direction) { enterDirection_ = direction; }
  void SetReservedHeight(int pixels) { reservedHeight_ = pixels; }
  const ZoneRect& GridRectangle() const { return gridRect_; }
  // The part of the grid where cells scroll.
  const ZoneRect& CellView() const { return cellView_; }
  int GetHeaderFlags() const { return headerFlags_; }
  void* Model() const { return model_; }
  void SetModel(void* model) { model_ = model; }

 protected:
  // A grid rectangle on screen: shifted by the scroll positions into zone
  // coordinates (far ones clamped to the int range).
  void GridToZone(const GridRect& grid, ZoneRect* zone);
  // Its part inside the cell view; false when none.
  bool VisiblePart(const GridRect& grid, ZoneRect* zone);

  void* model_ = nullptr;
  int lineHeight_ = 0;
  int linesPerRow_ = 1;
  int charWidth_ = 0;
  int reservedHeight_ = 0;
  int leftEdge_ = 0;
  ZoneRect gridRect_;
  ZoneRect cellView_;
  int repaintHold_ = 0;
  int enterDirection_ = kEnterStays;
  int headerFlags_ = 1;

 private:
  void PaintColumnTitles(const ZoneRect& update, std::string& text, CellInfo& info);
  void PaintRowTitles(const ZoneRect& update, std::string& text, CellInfo& info);
  void PaintCells(const ZoneRect& update, std::string& text, CellInfo& info);
  void DrawCell(const ZoneRect& cell, int state, const std::string* text, CellInfo& info);
};
