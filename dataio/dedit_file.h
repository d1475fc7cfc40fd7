#pragma once
// The native data file open for editing: the engine on the unit "DEDIT"
// and one record per series holding the pending changes. Nothing reaches
// the file before SaveDedit. The same object prints its series through any
// writer (ECopySource) and imports series from any reader (EDataTarget).
// One file at a time, reached through CurrentDedit().
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "dataio/copy_source.h"
#include "dataio/data_target.h"
#include "dataio/zolt_core.h"

class Dedit;

struct DeditSeries {
  std::string name;          // upper case, no trailing blanks
  std::int32_t directory = 0;  // directory record on the file; 0 = not yet on it
  std::int32_t firstData = 0;
  // Values in memory; when inMemory is false they are only on the file.
  std::vector<double> values;
  bool inMemory = false;
  std::int32_t count = 0;
  int commentCount = 0;
  char comments[2][81] = {};
  CalendarScheme dates;
  bool deleted = false, modified = false, selected = false;
};

class Dedit : public ECopySource, public EDataTarget, public ZOLTCore {
 public:
  Dedit() = default;
  ~Dedit() override;

  // ---- records
  // The record of that name that is not deleted; null when none.
  DeditSeries* FindSeries(const std::string& name);
  DeditSeries& AppendSeries(const std::string& name);
  // Unlinks and frees a record never written to the file.
  void RemoveSeries(DeditSeries& record);
  // The named record (values dropped) or a new one, marked modified, with
  // room for `count` values.
  DeditSeries& ReplaceSeries(const std::string& name, int count);
  // Renames a record, keeping the name index up to date.
  void RenameSeries(DeditSeries& record, const std::string& name);
  // Marks a record deleted (or removes one never saved).
  void DeleteSeries(DeditSeries& record);
  // Every value of the record, from memory or read from the file.
  std::vector<double> LoadValues(DeditSeries& record);
  // Marks the records to list or copy: the listed names (warning 1830 for
  // one not on the file), else those matching the pattern.
  void SelectSeries(const std::vector<std::string>& names, const std::string& pattern);

  std::list<DeditSeries>& Records() { return records_; }
  void ClearRecords();
  int LiveCount() const;

  // ---- state
  std::string fileName;
  bool newFile = false;
  bool modified = false;
  bool open = false;     // false after QUI: unusable until the next DEDIT

  // ---- import settings (STORE with CON)
  const double* missingCode = nullptr;
  CalendarScheme undatedDates;
  bool existingOnly = false;
  std::vector<std::string> requestedNames;
  std::string pattern = "*";

  // ---- ECopySource
  int SeriesCount() override;
  void GetSeriesInfo(CopySeriesInfo& info, SeriesHeader* header) override;
  void GetValue(int entry, CopySeriesInfo& info) override;
  int GetOptions(CopyOptions& options) override {
    options = printOptions;
    return 1;
  }
  CopyOptions printOptions;

  // ---- EDataTarget
  int RequestedSeriesCount() override;
  void GetFileDates(CalendarScheme& scheme) override;
  void GetTargetDates(CalendarScheme& scheme) override;
  int FileHasDates() override { return 0; }
  double FilterValue(double x) override;
  bool FiltersValues() override { return missingCode != nullptr; }
  void StoreValue(int entry, ImportCell& cell) override;
  void BeginSeries(ImportCell& cell) override;
  int ConfirmImport() override { return 1; }
  int ConfirmDates() override { return 1; }
  int GetRequestedName(int index) override;
  int AcceptSeries(ImportCell& cell, const char* name) override;
  void FinishSeries(ImportCell& cell, const CalendarScheme& dates, const SeriesHeader* header) override;
  void Finish() override;

 private:
  // The record a cell of the import in progress stores into; null when none.
  DeditSeries* ImportedRecord(const ImportCell& cell) const;

  std::list<DeditSeries> records_;
  std::unordered_map<std::string, DeditSeries*> byName_;
  std::list<DeditSeries>::iterator copyCursor_;
  // The values of the records being copied that are only on the file, read
  // once each: a table writer asks for every series' value at an entry
  // before the next entry.
  std::unordered_map<const DeditSeries*, std::vector<double>> copyLoaded_;
  // The records of the import in progress, by the cells' series index.
  std::vector<DeditSeries*> importing_;
};

// The file open for editing; null when none was ever opened.
Dedit* CurrentDedit();
// The open file, or error 1829 when none is open.
Dedit& RequireDedit();
// Opens a file for editing (DEDIT, and the environment setting ZOL).
void OpenDeditFile(const std::string& name, bool createNew, bool version3);
// Writes the pending changes (SAV), through a journal beside the file: a
// save that fails leaves the file's old content and the changes pending;
// one stopped by a crash or a power cut leaves the old content, which the
// next open of the file restores.
void SaveDedit();
// Drops the pending changes and closes the file (QUI).
void QuitDedit();
// Destroys the file's object without saving (at a full reset).
void DiscardDedit();

// Name-on-file text: upper case, trailing blanks removed, cut at 16.
std::string DeditName(const std::string& text);

// The file operations the version conversion uses; tests replace them to
// make one fail.
struct DeditFileOps {
  int (*link)(const char* from, const char* to);
  int (*rename)(const char* from, const char* to);
};
DeditFileOps& DeditFileOperations();
