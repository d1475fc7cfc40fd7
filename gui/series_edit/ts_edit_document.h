#pragma once
// The series editor: one series read and edited value by value. The
// observations are folded into rows of a fixed number each, every row
// labelled with the date of its first observation; the current observation
// is edited in the edit line above the grid. Observations are inserted,
// removed, set missing, pasted, copied, searched, printed and undone.
// The class is a base: subclasses say where the values come from
// (SetSeries, LoadValues) and where they go (Save).
//
// Values live in one block indexed by entry through an origin, so that an
// observation put before the first keeps every other entry's number: the
// block keeps room in front for prepending, and grows by half whenever
// either end is full, so that n insertions cost amortised linear time.
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/report/number_formatter.h"
#include "gui/export/export_document.h"
#include "gui/framework/select_cells.h"
#include "gui/series_edit/series_view_calls.h"
#include "gui/table/cell_edit_box.h"
#include "gui/table/table_edit_document.h"
#include "gui/framework/undo_document.h"

class TSEditDocument : public ETableEditDocument,
                       public EUndoDocument,
                       public EExportDocument,
                       public virtual ESelectCellsInteger {
 public:
  static constexpr int kMaxNameLength = 16;
  // Undo record kinds: a value changed, an observation inserted, one
  // removed.
  enum UndoKind { kUndoEdit = 0, kUndoInsert = 1, kUndoDelete = 2 };
  // Toolbar buttons.
  enum Button {
    kButtonSelectAll = 1,
    kButtonLayout = 2,
    kButtonPrint = 3,
    kButtonCopy = 4,
    kButtonPaste = 5,
    kButtonInsert = 6,
    kButtonRemove = 7,
    kButtonMissing = 8,
    kButtonUndo = 9,
    kButtonRedo = 10,
    kButtonLargest = 11,
    kButtonSmallest = 12,
    kButtonFind = 13,
    kButtonGraph = 14,
    kButtonHistogram = 15,
    kButtonStatistics = 17,
  };
  // Layout defaults: characters of a number, automatic decimals, and a
  // row length chosen by the window's width.
  static constexpr int kDefaultNumberWidth = 15;
  static constexpr int kAutomatic = -1;
  // A value matches the searched v within |v| times this.
  static constexpr double kFindTolerance = 1e-12;

  explicit TSEditDocument(WindowHost& host);
  ~TSEditDocument() override;

  // Operations of its own, for the subclasses.
  // A new series: the given name, or the default name format filled from
  // a counter of the run; no observations; the date dialog (titled with
  // the name) asks for the calendar. Its result: 1 accepted, 0 cancelled.
  virtual int NameNewSeries(const char* name);
  // Name (cut at 16 characters), calendar and observation count.
  virtual void SetSeries(const char* name, const CalendarScheme& calendar, int count);
  // Fills Values()[0 .. count - 1] from the subclass's source.
  virtual void LoadValues() {}
  // The title of the window the series came from: the owner's title, or
  // empty without one.
  virtual void GetSourceTitle(std::string& text);

  // After SetSeries or NameNewSeries: the values loaded (one missing
  // value for an empty series), the format chosen, the title set, the
  // selection, scroll position and modified flag cleared.
  void LoadSeries();
  // Makes target current. Unless allowEdge, the target is kept within the
  // series; with it (on an editable document) first - 1 or last + 1 adds
  // an observation there. 0 when an open edit was refused and nothing
  // moved.
  int MoveTo(int target, int allowEdge);
  // Brings the loaded window forward with the observation (counted from
  // 1; 0 for the first) as its current entry: a series opened where a
  // search found a value.
  void ActivateAt(int observation);
  // The value operations at the current entry.
  void InsertValue();
  void RemoveValue();
  void SetMissingValue();
  // The next value within the tolerance of v (or the next missing value)
  // from the current entry on becomes current; "Not found" otherwise.
  int FindValue(double v);
  // The first largest (smallest) value becomes current; 0 without values.
  int GoToExtreme(int largest);
  // Rebuilds the value format, lays the grid out again and repaints.
  void ApplyLayout();
  // Layout settings (kAutomatic for automatic).
  void SetLayout(int rowLength, int numberWidth, int decimalWidth);

  const std::string& SeriesName() const { return name_; }
  void SetSeriesName(const std::string& name);
  // The window's title from the name, the browse-only mark and the source.
  void RefreshTitle();
  const CalendarScheme& Calendar() const { return calendar_; }
  CalendarScheme& Calendar() { return calendar_; }
  int FirstEntry() const { return first_; }
  int LastEntry() const { return last_; }
  int CurrentEntry() const { return current_; }
  int ObservationCount() const { return last_ - first_ + 1; }
  // The value of an entry within first..last.
  double Value(int entry) const { return block_[static_cast<std::size_t>(origin_ + entry)]; }
  // Entry 0's place in the block: LoadValues writes count values there.
  double* Values() { return block_.data() + origin_; }
  // Room the block holds.
  int Capacity() const { return static_cast<int>(block_.size()); }
  const char* ValueFormat() const { return format_; }
  std::string FormatValue(double value) const;
  int RequestedRowLength() const { return requestedRowLength_; }
  int ObservationsPerRow() const { return perRow_; }
  int RowOffset() const { return rowOffset_; }
  int NumberWidth() const { return numberWidth_; }
  int DecimalWidth() const { return decimalWidth_; }
  int ColumnChars() const { return columnChars_; }
  // The calendar's own row length (panel size, days a week, 4 or the
  // periods), or kAutomatic; the layout dialog steps by it.
  int CalendarRowLength() const { return calendarRowLength_; }
  // Table cell of an entry and entry of a table cell.
  void EntryToCell(int entry, int* row, int* column) const;
  int CellToEntry(int row, int column) const;
  // The selected entries; empty when last < first.
  int SelectedFirst() const { return selectedFirst_; }
  int SelectedLast() const { return selectedLast_; }
  // The series as the views see it: values from the first observation,
  // the calendar starting there.
  EditedSeries SeriesForViews() const;
  // The header line: frequency and the dates of the first and last.
  std::string HeaderText() const;

  // ETableEdit: the editor's text is a number or the missing form.
  int AcceptEditText(const std::string& text) override;
  void StoreEditText(const std::string& text) override;
  int CommitEditText() override;
  int RevertEdit() override;

  // ETable.
  int IsReadOnly() override { return 1; }
  int GetTableSize(int* rows, int* columns) override;
  int GetCellText(int row, int column, std::string& text, CellInfo* info) override;
  int GetColumnTitle(int column, std::string& text, int* alignment) override;
  int GetRowTitle(int row, std::string& text, int* alignment) override;
  int GetRowTitleWidth(int row) override { return rowTitleWidth_; }
  int GetColumnWidth(int column) override { return columnWidth_; }
  int IsCellSelected(int row, int column) override;
  int OnTableKey(int message, int key, int isKeyDown) override;
  // The alternate focus box marks the previous current entry.
  bool GetAltFocusBox(ClientRect* box) override;
  int CanLeaveCell(int row, int column, int how) override;

  // Window parts.
  int OnMouse(int action, int keys, int x, int y) override;
  int OnKey(int message, int key, int isKeyDown) override;
  void Paint() override;
  void Redraw() override;
  void OnResize() override;
  void Initialize() override;
  // The edit line with the header beside it, and the rows of values.
  bool SizeToContent() override;

  // Selection over entries: the cell's row is the entry.
  void GetAnchorCell(SelectCell* out) override { *out = {current_, 0}; }
  int IsSelected(const SelectCell& cell) override;
  void SelectAllCells(int on) override;
  void SelectRange(const SelectCell& a, const SelectCell& b, int on) override;
  int ToggleCell(const SelectCell& cell) override;
  void SnapshotSelection() override;
  int CountSelected() override;
  void RedrawSelection() override;
  void SelectAtPointer(int keys, const SelectCell& cell) override { SelectByKeys(keys, 0); }
  void ExtendToPointer(int x, int y, int keys) override { SelectByKeys(keys, 0); }

  // Undo history.
  int UndoRecord(int kind, const void* data, int length) override;
  int RedoRecord(int kind, const void* data, int length) override;

  // Document.
  int DoToolbarCommand(int button) override;
  int ShowContextMenu(int x, int y) override;
  int DoDocumentCommand(int id) override;
  void UpdateDocumentMenus() override;
  int ChangeLayout() override;
  void Print() override;
  void Copy() override;
  void Paste() override;
  void SelectAll() override;
  void Find() override;
  void EditValueCommand(int id) override;
  // Stores the open edit (a refused one keeps the window), then asks
  // "Save Changes Before Close?" when values were edited since loading
  // or the last Save.
  int CloseWithoutPrompt() override;
  int GetWindowKind(ToolbarButton** buttons, const char** name) override;
  int GetHelpTopic(int* context, const char** topic) override;
  const char* GetDefaultNameFormat() override { return "NewEdit%02d"; }

  // Export: the folded grid of the series or of the selection.
  int HasHeaderRow() override { return 0; }
  int GetExportRowCount(int selectionOnly) override;
  int GetExportColumnCount(int selectionOnly) override;
  int IsRowExported(int selectionOnly, int row) override {
    exportSelectionOnly_ = selectionOnly;
    return 1;
  }
  int IsColumnExported(int selectionOnly, int column) override { return 1; }
  void GetExportCell(int row, int column, std::string& text, double* value, int* kind,
                     ExportCellInfo& info) override;
  using EExportDocument::CopyToClipboard;

  // The edit line above the grid, where values are typed.
  CellEditBox& EditLine() { return editLine_; }

 protected:
  // Nonzero when the clipboard holds text or DIF data.
  int CanPaste();

 private:
  // The value block: room for at least `before` more entries in front of
  // first and `after` more behind last.
  void Reserve(int before, int after);
  // Puts value at entry (first - 1 prepends, last + 1 appends, otherwise
  // the entries from there on move up one).
  void InsertAt(int entry, double value);
  // Takes entry out; moveStart keeps later entries' numbers by moving
  // the start instead.
  void RemoveAt(int entry, int moveStart);
  // After an undone or redone step: the grid's extent, paint, the edit
  // line and the focus box follow the values.
  void ShowReplayedStep();
  void SetValue(int entry, double value);
  // A kind 0 record into the open step, then the value.
  void StoreValue(int entry, double value);
  // The undo step of one value operation, its records and the repaint.
  void InsertObservation(int entry, const char* step);
  void ChooseFormat();
  // Widens the format for a value that does not fit it.
  void FitFormat(double value);
  void SetCalendarAlignment();
  void MeasureLayout();
  // After the entry range changed.
  void UpdateGeometry();
  // Shows the current value in the editor (empty outside the series).
  void ShowCurrentValue();
  // The edit is stored, or the typing discarded; then an entry just
  // outside the series gets an observation, others show their value.
  void AfterEditEnds();
  int IsJustOutside(int entry) const { return entry == first_ - 1 || entry == last_ + 1; }
  int Editable() { return GetReadOnly() ? 0 : 1; }
  void ScrollEntryIntoView(int entry, int previous);
  void RepaintAll();
  void RedrawEntry(int entry);
  // The range the export covers: the selection or the series.
  void ExportRange(int selectionOnly, int* a, int* b) const;
  // The row (counted from the table's first row) and column of an entry.
  int RowOfEntry(int entry) const;
  int ColumnOfEntry(int entry) const;

  std::string name_;
  int first_ = 0;
  int last_ = 0;
  int current_ = 0;
  int previous_ = 0;
  int count_ = 0;  // as SetSeries gave it
  // block_[origin_ + e] holds entry e.
  std::vector<double> block_;
  int origin_ = 0;
  CalendarScheme calendar_;
  int requestedRowLength_ = kAutomatic;
  int calendarRowLength_ = kAutomatic;
  int rowOffset_ = 0;
  int perRow_ = 1;
  // The table's row 0 is grid row firstRow_ (negative once observations
  // were put before entry 0).
  int firstRow_ = 0;
  int numberWidth_ = kDefaultNumberWidth;
  int decimalWidth_ = kAutomatic;
  int columnChars_ = kDefaultNumberWidth;
  NumberFormatter formatter_;
  char format_[16] = "%g";
  int columnWidth_ = 1;
  int rowTitleWidth_ = 0;
  int selectedFirst_ = 0;
  int selectedLast_ = -1;
  int snapshotFirst_ = 0;
  int snapshotLast_ = -1;
  // Whether the export in progress covers the selection: the row and
  // column counts are asked with it, the cells without.
  int exportSelectionOnly_ = 0;
  // The first paint after loading shows the current value in the editor.
  int showOnPaint_ = 0;
  // Attached as the table's editor when made.
  CellEditBox editLine_{*this, false};
};
