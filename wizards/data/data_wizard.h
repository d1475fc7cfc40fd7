#pragma once
// "Data (Other Formats)" (Data/Graphics): a foreign data file chosen, its
// reader's import dialog works out the layout, and the wizard writes OPEN
// DATA, a CALENDAR line when the import set dates, and DATA(FORMAT=...)
// with the layout, the range and the series names.
#include <memory>
#include <string>
#include <vector>

#include "dataio/data_target.h"

class StringArray;
class WindowHost;

// The target the data wizard hands to the reader: it collects the column
// names into the DATA line's parameters after two range placeholders.
class DataWiz : public EDataTarget {
 public:
  DataWiz(WindowHost& host, StringArray& parameters) : host_(host), parameters_(parameters) {}
  int ConfirmImport() override;
  // The file's dates asked in the date dialog "Data File"; an undated
  // target takes them.
  int ConfirmDates() override;
  int BeginTable() override;
  int SetColumnName(const char* name, int column) override;
  // A names dialog was cancelled: the read goes no further.
  int Stopped() const { return stopped_; }

 private:
  int stopped_ = 0;
  WindowHost& host_;
  StringArray& parameters_;
  std::vector<std::string> names_;  // the series-names dialog's list
  std::vector<std::string> given_;  // the names of the DATA line so far
};

// The file types offered, in order.
const std::vector<int>& DataWizardFileTypes();
// 1 opens files of the type as text, 0 binary.
int IsDataWizTextType(int type);
// The type the file dialog starts on (the last one chosen).
int& SavedDataWizardFileType();

// 1 when text was written; with noCheckData 0 the "Check data" lines end it.
int RunDataWizard(WindowHost& host, int noCheckData);
void OpenDataWizard(WindowHost& host);

// The two placeholders at the head of the parameters become the labels of
// first and last in the calendar.
struct CalendarScheme;
void SetRangePlaceholders(StringArray& parameters, int first, int last, const CalendarScheme& calendar);
// Compaction keywords by code 1-7 ("" otherwise).
const char* CompactionKeyword(int code);
