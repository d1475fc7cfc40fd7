#pragma once
// Records passed between readers, writers and their targets: the header of
// one series, the per-series state of a read, and the kinds of cells and
// items a table reader reports.
#include <cstdint>

#include "core/text/na_value.h"

struct SeriesHeader {
  static constexpr int kNameBytes = 33;
  static constexpr int kCommentBytes = 81;
  static constexpr int kMaxComments = 2;

  char name[kNameBytes] = {};
  char comments[kMaxComments][kCommentBytes] = {};
  std::int16_t commentCount = 0;

  // Appends a comment line (at most 80 characters) while there is room;
  // false when the header already has two.
  bool AddComment(const char* text);
};

// Wanted flag of an ImportCell.
inline constexpr std::int32_t kCellWanted = 0;
inline constexpr std::int32_t kCellNotWanted = 1;

// One series being read: one per column or row of a table, one for a
// series reader.
struct ImportCell {
  static constexpr int kNameBytes = 20;

  double raw = NAValue;    // the observation just read
  double value = NAValue;  // converted or accumulated value of the open period
  double weight = 0;       // summed share of the open period; negative: the period is missing
  std::int32_t state = kCellWanted;
  char name[kNameBytes] = {};
  // The heading as the file writes it, when the series is offered under
  // another name (one kept apart from an earlier heading's); a request
  // for the heading's whole text still finds it.
  const char* heading = nullptr;
  // Filled by the target when it accepts or creates the series.
  double* storage = nullptr;
  std::int32_t seriesIndex = -1;
};

// Kinds of cells returned by the table readers and their item reader.
enum ReadCellKind : int {
  kReadInteger = 1,
  kReadReal = 2,
  kReadMissing = 3,
  kReadYearDate = 4,
  kReadYearPeriodDate = 5,
  kReadYearMonthDayDate = 6,
  kReadLabel = 7,
  kReadEmpty = 8,
  kReadEmptyAlt = 9,
  kReadEmptyOther = 10,
  kReadUnreadable = 11,
  kReadEndOfData = 13,
  kReadEndOfLine = 14,
};
// Added to a kind: the value was recognised in text, which stays in the
// shared text buffer.
inline constexpr int kReadFromText = 0x100;
