#pragma once
// What writers copy from: the COPY instruction's selection of workspace
// series, the edited data file or a data window's selected series. The
// source hands out one series' information at a time and its values by
// entry.
#include <cstdint>
#include <string>

#include "core/calendar/calendar_scheme.h"
#include "core/text/na_value.h"

struct SeriesHeader;

// One series to copy, filled by ECopySource::GetSeriesInfo.
struct CopySeriesInfo {
  double value = NAValue;  // set by ECopySource::GetValue
  CalendarScheme calendar;
  int firstWrite = 1, lastWrite = 0;      // entries to write
  int firstDefined = 1, lastDefined = 0;  // entries the series is defined on
  const void* data = nullptr;             // the source's own pointer to its data
  int valid = 0;
  char name[17] = {};
};

// Organizations of a copy.
inline constexpr int kCopyColumns = 0;
inline constexpr int kCopyRows = 1;

struct CopyOptions {
  int organization = kCopyColumns;
  int withDates = 0;
  // The COPY instruction's picture and header settings.
  std::string picture;
  int header = 0;
};

class ECopySource {
 public:
  virtual ~ECopySource() = default;
  // Number of series; restarts the series cursor.
  virtual int SeriesCount() = 0;
  // The next series' information and, with a header, its name and comments.
  virtual void GetSeriesInfo(CopySeriesInfo& info, SeriesHeader* header) = 0;
  // The value at an entry into info.value; NA outside the defined range.
  virtual void GetValue(int entry, CopySeriesInfo& info) = 0;
  // The values of count entries from first on, as GetValue gives each.
  virtual void GetValues(int first, int count, CopySeriesInfo& info, double* values) {
    for (int k = 0; k < count; ++k) {
      GetValue(first + k, info);
      values[k] = info.value;
    }
  }
  // Fills the copy options; 0 stops the copy.
  virtual int GetOptions(CopyOptions& /*options*/) { return 1; }
  // An entry mask.
  virtual int EntryIncluded(int /*entry*/) { return 1; }
  // The next title line (at most 255 characters); 0 when there is none.
  virtual int ReadTextLine(std::string& /*text*/) { return 0; }
  // What follows "The range of entries is empty" when the source holds no
  // series at all (a window: how to choose them); "" says nothing more.
  virtual std::string NoSeriesDetail() const { return {}; }
};
