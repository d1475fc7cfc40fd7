/*
 * Writes series as text files, one open at a time. BeginSeries closes any file still open, opens
 * the next and writes its header; WriteValue adds lines and EndSeries closes. They share file_,
 * which must be open for Put and is null when there is nothing to close. Failed writes and closes
 * raise error 1811, except in the destructor, which closes quietly.
 */
#include "dataio/formats/tsp_copy.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "core/io/durable_file.h"
#include "core/messages/errors.h"
#include "core/text/disk_file.h"
#include "core/text/na_value.h"
#include "core/text/paths.h"
#include "dataio/read_records.h"

CopyTSP::~CopyTSP() { CloseFile(false); }

void CopyTSP::CloseFile(bool reportErrors) {
  if (!file_) return;
  // The error flag is read before fclose ends the stream; buffered text may fail only in fclose
  // itself, so both results count.
  const bool failed = std::ferror(file_) != 0;
  errno = 0;
  const bool closeFailed = std::fclose(file_) != 0;
  const int error = errno;
  file_ = nullptr;
  if (reportErrors && (failed || closeFailed)) RaiseError(1811, "Write Record", 0L, SystemReason(error));
}

void CopyTSP::Put(const char* text) {
  errno = 0;
  if (std::fputs(text, file_) < 0) RaiseError(1811, "Write Record", 0L, SystemReason(errno));
}

void CopyTSP::BeginSeries(const CopySeriesInfo& info, const SeriesHeader& header) {
  CloseFile(true);
  const std::string name = std::string(info.name) + ".DB";
  path_ = directory.empty() ? name : BuildPath(name, directory, -1);
  file_ = OpenDiskFile(path_.c_str(), kFileWrite);
  if (!file_) RaiseError(1803, path_, "");
  char line[128];
  for (int i = 0; i < header.commentCount && i < 2; ++i) {
    Put("c");
    Put(header.comments[i]);
    Put("\n");
  }
  const CalendarScheme& c = info.calendar;
  if (c.scheme == kSchemePeriodsPerYear && c.panelKind == kPanelNone) {
    const CalendarDate a = c.EntryToDate(info.firstWrite);
    const CalendarDate b = c.EntryToDate(info.lastWrite);
    const unsigned long y0 = static_cast<unsigned long>(a.year), y1 = static_cast<unsigned long>(b.year);
    const unsigned long p0 = static_cast<unsigned long>(a.period), p1 = static_cast<unsigned long>(b.period);
    // Periods take two digits once a year has ten or more: 12 periods give "1990.01 1990.10",
    // where single digits would make periods 1 and 10 the same number.
    if (c.periods == 1)
      std::snprintf(line, sizeof line, "%d\n%lu %lu\n", -c.periods, y0, y1);
    else if (c.periods <= 9)
      std::snprintf(line, sizeof line, "%d\n%lu.%lu %lu.%lu\n", -c.periods, y0, p0, y1, p1);
    else
      std::snprintf(line, sizeof line, "%d\n%lu.%02lu %lu.%02lu\n", -c.periods, y0, p0, y1, p1);
  } else {
    // Both ends count: entries 5 to 14 give 10.
    const long n = info.lastWrite >= info.firstWrite ? info.lastWrite - info.firstWrite + 1L : 0L;
    std::snprintf(line, sizeof line, " 1\n%lu\n", static_cast<unsigned long>(n));
  }
  Put(line);
}

void CopyTSP::WriteValue(const double* value) {
  // Room for the largest double, whose %f form has 309 digits before the point.
  char field[400];
  if (IsNA(*value) || !std::isfinite(*value))
    std::snprintf(field, sizeof field, " 1.e+39\n");
  else
    std::snprintf(field, sizeof field, " %f\n", *value);
  Put(field);
}

void CopyTSP::EndSeries(const CopySeriesInfo&) { CloseFile(true); }
