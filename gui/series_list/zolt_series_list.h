#pragma once
// The series window ("List of Series"): one line per series of the
// language's series table ("Constant" left out), in the columns of every
// data window, each line remembering its series number. A line opens the
// series in the data editor; the selected series give a covariance and
// correlation matrix or a table of their values; series dropped from other
// data windows (or imported) become workspace series. There is at most one
// such window. It reads the language only between runs: a rebuild asked
// for during a run waits for the refresh after it, and drops are refused
// while instructions run.
#include <cstdint>
#include <vector>

#include "gui/data/data_document.h"

class ZOLTSeriesList : public EDataDocument {
 public:
  // Toolbar buttons of its own, after the data windows' ones.
  enum SeriesButton { kButtonCovariance = 16, kButtonDataView = 17 };

  explicit ZOLTSeriesList(WindowHost& host);
  ~ZOLTSeriesList() override;

  // The open series window; null when there is none.
  static ZOLTSeriesList* Current();

  // ---- the list
  // The series' editor, bound to this window; nothing when it cannot load.
  void OpenLine(int line) override;
  // count values of the line's series from its first defined entry.
  void ReadSeriesValues(int item, double* values, int count) override;
  // The entries again from the series table; 1, or 0 without a table
  // (warning 501).
  int RebuildList() override;
  // A dropped or imported series: the workspace series of that name (made
  // when new) takes the values at entries 1 .. count, whatever dates the
  // series carried; its line replaces the one of that name. Errors go to
  // the alert box; nothing is written then.
  int AddSeriesEntry(const SeriesListEntry& series, const double* values) override;
  // The workspace series number behind entry `item`.
  std::int32_t EntrySeriesNumber(int item);
  // The series numbers of the selected lines, in list order.
  std::vector<std::int32_t> SelectedSeriesNumbers();

  // ---- the views of the selected series
  // The covariances about the means (divided by the count) on and below
  // the diagonal, correlations above it, over the entries every selected
  // series holds, in a report window "Covariance\Correlation Matrix".
  void ShowCovarianceMatrix();
  // A report window "Data View": a row per entry from the smallest defined
  // start to the largest defined end, a column of dates and one of values
  // per selected series (empty outside the series' defined range).
  void ShowDataView();

  // ---- the document
  int DoToolbarCommand(int button) override;
  void OnAppNotify(int code, int argument) override;
  int DoDocumentCommand(int id) override;
  // Drags from any other data window, while no instructions run.
  int AcceptsNotice(int code, const void* source) override;
  void UpdateDocumentMenus() override;
  int GetWindowKind(ToolbarButton** buttons, const char** name) override;
  // A window made by a command lists the series as soon as it is laid out.
  void Initialize() override;

  bool RebuildPending() const { return rebuildPending_ != 0; }

 private:
  // Rebuilds when one is pending, the list is laid out and no instructions
  // run.
  void RebuildIfDue();
  bool LanguageIdle() const { return !Host().IsBusy(); }

  int rebuildPending_ = 1;
};
