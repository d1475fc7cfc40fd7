#pragma once
// One series of a data window, and the filter and sort layout that picks
// and orders the series a data window shows. Both are plain records: the
// window keeps whole entry images in its undo history and writes them
// back, so nothing here owns memory (the window owns the value buffers the
// pointers reach).
#include <cstdint>

#include "core/calendar/calendar_scheme.h"

// Entry states: -1 deleted, else bit flags (0 unchanged).
inline constexpr std::int32_t kEntryDeleted = -1;
inline constexpr std::int32_t kEntryHeaderChanged = 1;  // name, comments or dates
inline constexpr std::int32_t kEntryValuesChanged = 2;
inline constexpr std::int32_t kEntryNew = 4;

inline constexpr int kEntryNameSize = 32;
inline constexpr int kEntryCommentSize = 81;

struct SeriesListEntry {
  // What callers hand in (AddSeriesEntry copies these and the values).
  char name[kEntryNameSize] = {};  // upper-case identifier, NUL-terminated
  std::int32_t commentCount = 0;   // valid comment lines: 0, 1 or 2
  char comment1[kEntryCommentSize] = {};
  char comment2[kEntryCommentSize] = {};
  CalendarScheme dates;  // entry 1 is the first observation
  std::int32_t observations = 0;
  double* loadedValues = nullptr;  // filled by LoadSeries; null until loaded
  // Managed by the list.
  std::int32_t sourceRecord = 0;  // the source's own reference; 0: not in the source yet
  double* newValues = nullptr;    // values added or edited here, not yet in the source
  std::int32_t position = 0;      // the entry's own 1-based number
  std::int32_t state = 0;         // kEntryDeleted or kEntry* bits
};

// Sort orders of SeriesListLayout::sortOrder.
inline constexpr std::int32_t kSortNone = 0;
inline constexpr std::int32_t kSortByName = 1;
inline constexpr std::int32_t kSortByFrequency = 2;
inline constexpr std::int32_t kSortByComments = 3;

// Ops of the compiled comment-filter program: each item an op byte, op
// kWordContains followed by a NUL-terminated word; a 0 byte ends it.
inline constexpr char kWordEnd = 0;
inline constexpr char kWordContains = 1;  // pushes whether comment line 1 contains the word
inline constexpr char kWordAnd = 2;
inline constexpr char kWordOr = 3;
inline constexpr char kWordNot = 4;

inline constexpr int kLayoutTextSize = 256;
// Every word costs its op and its NUL: single letters between blanks make
// the program half again as long as the text.
inline constexpr int kLayoutProgramSize = 2 * kLayoutTextSize;
inline constexpr int kLayoutPatternSize = 17;

struct SeriesListLayout {
  char commentText[kLayoutTextSize] = {};    // words comment line 1 must contain
  char compiledWords[kLayoutProgramSize] = {};  // the comment text as a word program
  char namePattern[kLayoutPatternSize] = "*";
  std::int32_t nameFilterOn = 0;
  std::int32_t commentFilterOn = 0;
  std::int32_t frequencyFilterOn = 0;
  CalendarScheme frequency;  // only scheme and periods are compared
  std::int32_t startYearFilterOn = 0;
  std::int16_t startYearBound = 0;
  std::int32_t endYearFilterOn = 0;
  std::int16_t endYearBound = 0;
  std::int32_t sortOrder = kSortNone;

  bool AnyFilterOn() const {
    return nameFilterOn || commentFilterOn || frequencyFilterOn || startYearFilterOn || endYearFilterOn;
  }
};
