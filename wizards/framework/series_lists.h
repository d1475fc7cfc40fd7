#pragma once
// The series lists behind wizards' combos and pickers: a snapshot of the
// listed series, the list control showing it, the chosen variables of a
// variable-list field, and the enumerators that fill series, equation and
// model combos.
#include <cstdint>
#include <string>

#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/elist.h"

class SERIES;
class StringArray;

// The series of the table that are neither deleted nor hidden, in table
// order; with withConstant, series 0 ("Constant") first.
class SeriesList : public EList {
 public:
  explicit SeriesList(bool withConstant);
  SERIES* SeriesAt(int i) const { return reinterpret_cast<SERIES*>(GetValue(i)); }
};

// The style of the wizards' list controls: several selected, a double
// click or Enter acts, Escape left to the dialog.
inline constexpr int kWizardListStyle = 35;

// A list control showing series by display name.
class SeriesSelectList : public DialogSelectList {
 public:
  // Its own list, without series 0.
  SeriesSelectList();
  // A list the caller owns.
  SeriesSelectList(EList* list, int style);
  ~SeriesSelectList() override;
  int FormatItem(EList::Value value, std::string& text) override;

 private:
  SeriesSelectList(SeriesList* own, int style, bool owned);
  SeriesList* own_ = nullptr;
};

// Series in the order chosen, each once.
class DepvarList : public EList {
 public:
  SERIES* SeriesAt(int i) const { return reinterpret_cast<SERIES*>(GetValue(i)); }
  // The series named in the text (separated by blanks, tabs, line ends and
  // semicolons) replace the items; 0 after a message.
  int ParseNames(const char* text);
  void AppendNamesTo(StringArray& names) const;
  // The series window's selected series, else those of the last variable
  // list; 1 when there were any.
  int FillFromSeriesWindow();
  // Stores the items' numbers as the last variable list.
  void Remember() const;
};

// A name as list fields read it at p (letters, digits and %, then also _
// and $), upper-cased, its first 32 characters kept; p moves past it. A
// character that starts no name gives an empty name.
std::string ReadListFieldName(const char*& p);
// The series a name stands for (a SERIES[REAL] variable, or an INTEGER
// holding a series number); null after a message.
SERIES* CheckSeriesIdentifier(const char* name);
// The strings, each followed by one blank.
std::string JoinWithBlanks(const StringArray& strings);
// Series number n of the table; null when absent, deleted or out of range
// (never an error: dialogs ask with what the windows hold).
SERIES* TableSeries(std::int32_t n);
// The k-th (from 0) listed series: not deleted, not hidden, series 0
// excluded. Asking rows one after another walks the table once.
SERIES* ListedSeriesAt(int k);
// Position of the series among the listed ones; -1 when null or not listed.
int ListedSeriesPosition(const SERIES* series);

// Combo enumerators (row from 0, a 256-byte buffer; 0 past the last row).
int SeriesNameEnumerator(int row, void* context, char* buffer);
int OptionalSeriesNameEnumerator(int row, void* context, char* buffer);
int EquationNameEnumerator(int row, void* context, char* buffer);
int ModelNameEnumerator(int row, void* context, char* buffer);
