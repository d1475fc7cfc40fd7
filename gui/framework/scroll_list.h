#pragma once
// The owner-drawn vertical list: rows of text split into tab-stop columns,
// an optional title line above them, a focus row moved by the keys and the
// mouse, the selection gestures of the selection models, type-ahead
// through the navigator and drags of the selected rows. Rows are the
// vertical scroller's units. A row's text is split at tabs into columns
// and at new-lines into lines of the same row.
//
// The construction flags (kept in the drag part, see EDragDrop::Option):
// 1 multiple selection (else the selection follows the focus row),
// 2 double clicks and Enter activate, 4 drags, 8 a drag no window takes
// comes back and scrolls the list, 16 clicks and focus moves do not
// toggle, 32 Escape is left to a surrounding dialog.
#include <string>

#include "gui/framework/drag_drop.h"
#include "gui/framework/event_handler.h"
#include "gui/framework/multiple_choice.h"
#include "gui/framework/select_cells.h"
#include "core/text/tab_stops.h"
#include "gui/framework/view_scroll.h"
#include "gui/framework/zone_geometry.h"

class EScrollList : public virtual VViewScroll,
                    public virtual EEventHandler,
                    public virtual ESelectCellsInteger,
                    public ETabStops,
                    public virtual EDragDrop,
                    public virtual EMultipleChoice {
 public:
  // Row colour states: normal, title (button face), selected.
  enum RowState { kRowNormal = 0, kRowTitle = 1, kRowSelected = 2 };

  explicit EScrollList(int flags);

  // Width of length copies of the character in the table font, plus the
  // column gap.
  double ColumnOffset(int character, int length) override;
  virtual int GetItemCount() { return 0; }
  // Rows that fit the view: the scroller's page.
  virtual int GetViewLength() { return VViewScroll::PageSize(); }
  // 1 newly selected, 2 newly deselected, 0 unchanged.
  virtual int GetItemState(int row) { return 0; }
  virtual int GetExtraSpacing() { return extraSpacing_; }
  // Pixels every text position moves left (line documents scroll sideways).
  virtual int GetLeftMargin() { return 0; }
  virtual int GetColumnCount() { return 0; }
  // The title line's height; 0 shows none.
  virtual int GetTitleHeight() { return 0; }
  virtual void GetTitleText(std::string& text) {}
  // The row's text and whether it is selected; 0 when there is no row.
  virtual int GetItemText(int row, std::string& text, int* selected) { return 0; }

  // The zone's paint: inside a paint, the rows from the scroll position
  // that meet the update rectangle.
  void Paint() override;
  void Redraw() override { Paint(); }
  int OnKey(int message, int key, int isKeyDown) override;
  // action: 0 move or tick, 1 press, 2 double click, 3 release.
  int OnMouse(int action, int keys, int x, int y) override;
  bool GetFocusBox(ClientRect* box) override;

  // The focus row; with single selection the selection follows it.
  void SetFocusItem(int row, int how) override;
  // The focus row is the cell the selection gestures work on.
  void GetAnchorCell(SelectCell* out) override { out->row = VViewScroll::Focus(); }
  void SelectAtPointer(int keys, const SelectCell& cell) override;
  // A press on a selected row armed a drag; released without moving it
  // is the click's selection step on that row after all.
  void ExtendToPointer(int x, int y, int keys) override;
  // Repaints the rows whose selection changed since the snapshot.
  void RedrawSelection() override;

  // Font metrics, the tab-stop layout and the scroller's row height.
  void Measure();
  // The list's rectangle in the zone; the rows start below the title.
  void SetListRect(int top, int left, int bottom, int right);
  // The scroller's range after the item count changed.
  void Recount();
  // The pixels the list takes to show whole, each counted up to its limit:
  // across, the title and the rows within the height, each text to its
  // end; down, the title and every row.
  void ListContentSize(int maxWidth, int maxHeight, int* width, int* height);
  ZoneRect GetRowRect(int row);
  void PaintRows(int firstRow, const ZoneRect& update);
  void DrawRowText(const std::string& text, int state, const ZoneRect& rect);
  void RedrawRow(int row);
  void SetDropHighlight(int row, int on);
  // The row under a zone y inside the view.
  int RowFromY(int y);
  int GetRowHeight() const { return VViewScroll::PixelsPerUnit(); }
  int LineHeight() const { return lineHeight_; }

 protected:
  int lineHeight_ = 0;
  int extraSpacing_ = 0;
  int columnGap_ = 0;
  int linesPerRow_ = 1;

 private:
  // How far the line's tab-separated texts reach, as the rows draw them.
  int LineContentWidth(const std::string& text);
  int dropRow_ = -1;
};
