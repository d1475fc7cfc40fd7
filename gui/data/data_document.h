#pragma once
// The document window that lists series, one line per series with the
// columns "Name\tObs\tF\tDates\tComments": the base of every window that
// shows a set of series (the native data file window, the online and
// vendor browsers, the series windows). It owns the list of series
// entries, the filter and sort layout, the undo records of its edits,
// import and export through the readers and writers, the file catalog,
// value search, drags of series between data windows, and the commands
// Y2K Update and Series Redate. Where the entries come from and where
// their values are read is left to the derived window (ReadSeriesValues
// and RebuildList); a plain data window holds only what was imported,
// dropped or edited into it.
//
// Entries are numbered from 1 and stay while the window lives: a deleted
// one keeps its place with state kEntryDeleted. The rows of the list are
// items whose values are entry numbers.
#include <memory>
#include <string>
#include <vector>

#include "dataio/copy_source.h"
#include "dataio/data_target.h"
#include "gui/data/series_list_entry.h"
#include "gui/lines/list_document.h"
#include "gui/framework/navigator.h"
#include "gui/framework/undo_document.h"

class BasePrinter;
class EBaseCopy;
class EBaseRead;
class UNIT;

class EDataDocument : public EListDocument, public EUndoDocument, public ECopySource, public EDataTarget {
 public:
  // Undo record kinds: a whole entry before and after, repainting its line
  // (kEntryImage) or not (kEntryImageQuiet); a state before and after.
  enum UndoKind { kEntryImage = 1, kStateChange = 2, kEntryImageQuiet = 3 };
  // The notice code and drag format of series between data windows.
  static constexpr int kDragFormat = 1030;
  // The list flags of data windows: multiple selection, activation, drags.
  static constexpr int kListFlags = 7;
  static constexpr int kEntryCapacityStep = 500;
  // Toolbar buttons (their command numbers).
  enum Button {
    kButtonSelectAll = 1,
    kButtonLayout = 2,
    kButtonCopy = 3,
    kButtonFind = 4,
    kButtonUndo = 5,
    kButtonRedo = 6,
    kButtonImport = 7,
    kButtonExport = 8,
    kButtonNewSeries = 9,
    kButtonRename = 10,
    kButtonGraph = 11,
    kButtonHistogram = 12,
    kButtonBoxPlot = 13,
    kButtonStatistics = 14,
    kButtonAutocorrelations = 15,
  };

  // The filter test of the layout: 1 shows the entry.
  using FilterTest = int (*)(const SeriesListLayout& layout, const SeriesListEntry& entry);

  EDataDocument(WindowHost& host, EDocument* owner);
  ~EDataDocument() override;

  // ---- the operations a source gives (in slot order)
  // Comment lines of an entry for an export's header; 0: none by default.
  virtual int GetSeriesComments(int item, SeriesHeader* header) { return 0; }
  // The values of entry item into values[0 .. count - 1]: a plain window
  // gives the entry's own new values; sources override it.
  virtual void ReadSeriesValues(int item, double* values, int count);
  // Fills the entry's loaded values through ReadSeriesValues.
  virtual void LoadSeries(int item);
  // The loaded value at a 1-based entry; NA outside the series.
  virtual double GetSeriesValue(int item, int entry);
  // Frees every entry's loaded values (after an export or a drag).
  void ReleaseLoadedValues();
  // Sources read their list of series again; 0 here.
  virtual int RebuildList() { return 0; }
  // Replaces the entry of that name, or adds one; its number.
  virtual int AddSeriesEntry(const SeriesListEntry& series, const double* values);
  // Appends the entry (its first seven fields) with the state, source
  // record and new values given; its number.
  virtual int InsertEntry(const SeriesListEntry& entry, int state, int sourceRecord, double* newValues);
  virtual void RedateSeries();
  virtual void Y2KUpdate();
  // Renames the selected series and edits their comments, one dialog each,
  // as one undo step; Cancel ends it, keeping the ones done.
  void RenameSeries();
  // Opens the series editor on the entry (DataEditDocument::kNewSeries: an
  // empty series) with the 1-based observation current (0: the first).
  void OpenSeriesEditor(int item, int observation);

  // ---- entries by number (1-based)
  int EntryCount() const { return static_cast<int>(entries_.size()); }
  SeriesListEntry* Entry(int item);
  const char* EntryName(int item);
  // Comment line k (0 or 1); empty when k is not below the comment count.
  const char* EntryComment(int item, int k);
  int EntryObservations(int item);
  const CalendarScheme* EntryCalendar(int item);
  int EntrySourceRecord(int item);
  // The first entry, deleted ones included, with the name (case ignored);
  // -1 when none.
  int FindSeriesByName(const char* name);
  // Name, observation count, range 1..count and calendar of the entry.
  using ECopySource::GetSeriesInfo;
  void GetSeriesInfo(int item, CopySeriesInfo& info);
  // Writes a whole entry image back: the state becomes the bits given
  // when the image is deleted, else the image's state ORed with them.
  void SetEntryImage(int position, int stateBits, const SeriesListEntry& image);
  // A buffer of count values that lives as long as the window.
  double* NewValueBuffer(int count);
  // The entry count last read from the source (RebuildList sets it).
  int SourceCount() const { return sourceCount_; }
  void SetSourceCount(int count) { sourceCount_ = count; }

  // ---- the rows
  // The entry shown at a row; 0 outside the rows.
  int RowEntry(int row);
  // The rows again from the entries and the layout; their count. Every
  // rebuild clears the selection.
  int RebuildRowList();
  // Rebuilds, sorts and shows the rows (what the refresh notice does).
  void RefreshRows();
  void RefreshEntryLine(int item);
  // The selected entries in row order.
  std::vector<int> SelectedEntries();
  SeriesListLayout& Layout() { return layout_; }
  // The filter test follows the layout's filters.
  void ApplyLayout();
  // The observation Find matched, for the editor OpenLine opens; 0 when
  // the line was opened otherwise.
  int FoundObservation() const { return foundObservation_; }

  // ---- views of the selected series (data_view_commands.cpp)
  // An entry's series for a view: its name, calendar and values (its
  // loaded values, entry 1 first, valid until they are loaded again or
  // let go).
  struct ViewLoad {
    std::string name;
    CalendarScheme calendar;
    std::int32_t count = 0;
    const double* values = nullptr;
  };
  void LoadSeriesForView(int item, ViewLoad& load);
  // The View menu's commands (and their toolbar buttons): 1 when `id` is
  // one of them. Each does nothing without a selection.
  int DoViewCommand(int id);
  void GraphSelectedSeries();
  void HistogramOfSelection();
  void BoxPlotOfSelection();
  void AutocorrelationsOfSelection();
  void ShowDescriptiveStatistics();
  // Each selected series on pages of its own in the print job "Data
  // Series"; 0 when the job did not start.
  int PrintSelectedSeries();
  // The pages of that job on the printer: the document "Data Series";
  // 0 when it did not start.
  int PrintSelectedSeriesPages(BasePrinter& printer);

  // ---- the document
  int DoToolbarCommand(int button) override;
  void OnAppNotify(int code, int argument) override;
  int ShowContextMenu(int x, int y) override;
  int DoDocumentCommand(int id) override;
  int Merge() override;
  int Export() override;
  // Reads the unit's file through the reader into new entries as one undo
  // step "Data import"; an error closes the unit and ends the step with
  // what was read before it unwinds.
  void ImportWithReader(EBaseRead& reader, UNIT& unit);
  // Asks what the writer takes from the window (a table's organization and
  // date labels) before any file is opened for it: 0 when cancelled.
  int AskExportOptions(const EBaseCopy& writer);
  // Writes the selected series through the writer to the unit (none: the
  // writer makes its own files), which is then closed; a failed close is
  // the unit's write error. The options are those asked before.
  void ExportWithWriter(EBaseCopy& writer, UNIT* unit);
  void Cut() override;
  void CopySpecial() override;
  void Delete() override;
  void Find() override;
  void FindNext() override {}
  int ChangeLayout() override;
  int GetHelpTopic(int* context, const char** topic) override;
  void OnActivate() override;
  // The column headings and the lines of the series; a window whose list
  // was still empty grows again when its first lines come.
  bool SizeToContent() override;
  void RefreshLines() override;
  int BeginNotice(int code) override;
  int HandleNotice(int code, int a, int b, const void* item) override;
  int EndNotice() override;
  void DropData(const ZonePoint* newPoint, const ZonePoint* oldPoint) override;
  void UpdateDocumentMenus() override;
  int GetWindowKind(ToolbarButton** buttons, const char** name) override;
  int SaveAs() override { return 0; }

  // ---- the list
  // The line's series in the series editor, at the observation Find found.
  void OpenLine(int line) override;
  int GetTitleHeight() override { return LineHeight(); }
  void GetTitleText(std::string& text) override;
  int GetItemText(int row, std::string& text, int* selected) override;
  // Sorts the rows by the layout's order.
  void SortItems();
  int OnNavKey(int key, int isKeyDown) override;
  // The Delete key deletes the selected series, as Edit > Delete does
  // where that item is enabled.
  int OnKey(int message, int key, int isKeyDown) override;
  void ResetKeyBuffer() override { typed_.ResetKeyBuffer(); }
  int SeekKeyBuffer() override;
  int BeginDragItems(int* format, std::string& buffer) override;
  int NextDragItem(int* format, std::string& buffer, const void** item) override;
  void EndDragItems(int format, std::string& buffer) override { ReleaseLoadedValues(); }

  // ---- undo
  int UndoRecord(int kind, const void* data, int length) override;
  int RedoRecord(int kind, const void* data, int length) override;

  // ---- the file catalog
  std::string GetExportSubtitle() override { return "File Catalog"; }
  int GetCellStyle(int row, int column, std::string& text, ExportCellInfo& info) override;
  int GetExportRowCount(int selectionOnly) override;
  int GetExportColumnCount(int selectionOnly) override;
  int IsRowExported(int selectionOnly, int row) override;
  int IsColumnExported(int selectionOnly, int column) override { return 1; }
  void GetExportColumnHeader(int column, std::string& text, ExportCellInfo& info) override;
  void GetExportCell(int row, int column, std::string& text, double* value, int* kind,
                     ExportCellInfo& info) override;

  // ---- what writers copy from: the selected series
  int SeriesCount() override;
  void GetSeriesInfo(CopySeriesInfo& info, SeriesHeader* header) override;
  void GetValue(int entry, CopySeriesInfo& info) override;
  int GetOptions(CopyOptions& options) override;
  std::string NoSeriesDetail() const override;

  // ---- where readers put series: new entries
  int ConfirmImport() override;
  int ConfirmDates() override { return 1; }
  int AcceptSeries(ImportCell& cell, const char* name) override;
  void StoreValue(int entry, ImportCell& cell) override;
  void FinishSeries(ImportCell& cell, const CalendarScheme& dates, const SeriesHeader* header) override;
  int SetColumnName(const char* name, int column) override;

 protected:
  // Empties the series list (a source about to read its series again).
  void ClearEntries();
  // The rows in the entry numbers given, unselected.
  void SetRows(const std::vector<int>& entries);
  // Records an entry's image before and after under the open step.
  void RecordEntryChange(int kind, int position, const SeriesListEntry& before, const SeriesListEntry& after);
  // After a change of the entry's name, comments or dates: its state, the
  // changed flag, its line and the undo record.
  void RecordHeaderChange(int item, const SeriesListEntry& before);

 private:
  // Reads one undo record's entry images.
  void WriteBackImage(const void* data, int length, bool after, bool repaint);
  // Undo (after false) or Redo of one record.
  void ReplayRecord(int kind, const void* data, int length, bool after);

  std::vector<SeriesListEntry> entries_;
  SeriesListLayout layout_;
  FilterTest filter_ = nullptr;
  int sourceCount_ = 0;
  EKeyBufferNavigator typed_;
  // Value buffers of new and edited entries, and of the loaded values.
  std::vector<std::unique_ptr<double[]>> valueBuffers_;
  std::vector<std::vector<double>> loaded_;
  // The values of the series a read is filling, by the cells' series index.
  std::vector<std::vector<double>> importSeries_;
  std::vector<std::string> columnNames_;
  // The name asked for a column without one, for the series made of it.
  std::string askedName_;
  // The answers of the export's questions, asked before its file is opened.
  CopyOptions exportOptions_;
  int foundObservation_ = 0;
};
