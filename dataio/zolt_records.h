#pragma once
// Records of the native data file: 256-byte blocks holding a header, one
// directory entry per series or 31 values. Fields are little-endian and are
// copied in and out byte by byte, so the layout never depends on how the
// compiler lays out a struct.
#include <cstdint>

#include "core/calendar/calendar_scheme.h"

inline constexpr int kZOLTRecordBytes = 256;
inline constexpr int kZOLTValuesPerRecord = 31;
inline constexpr int kZOLTValuesOffset = 8;
inline constexpr int kZOLTNameBytes = 16;
inline constexpr int kZOLTCommentBytes = 80;

// Little-endian fields of a record image.
std::int16_t ZOLTGet16(const std::uint8_t* at);
std::int32_t ZOLTGet32(const std::uint8_t* at);
double ZOLTGetDouble(const std::uint8_t* at);
void ZOLTPut16(std::uint8_t* at, std::int32_t value);
void ZOLTPut32(std::uint8_t* at, std::int32_t value);
void ZOLTPutDouble(std::uint8_t* at, double value);

// The links every directory and data record starts with.
std::int32_t ZOLTPreviousLink(const std::uint8_t* record, int version);
std::int32_t ZOLTNextLink(const std::uint8_t* record, int version);

struct ZOLTHeader {
  char tag[4] = {'Z', 'O', 'L', '4'};
  std::int16_t reserved4 = 0;
  std::int32_t seriesCount = 0;
  std::int32_t reserved10 = 0, reserved14 = 0, reserved18 = 0;
  std::int32_t recordsInUse = 1;
  std::int32_t reserved26 = 0;
  std::int32_t firstEntry = 0;
  std::int32_t freeHead = 0;
  std::int32_t lastEntry = 0;

  // 0 when the first three bytes are not the format word, 3 for 'S', else
  // the digit value of the fourth byte.
  static int Version(const std::uint8_t* record);
  // Unpacks a header of the given version; the tag becomes the current one.
  void FromRecord(const std::uint8_t* record, int version);
  void ToRecord(std::uint8_t* record) const;
};

struct ZOLTSeriesEntry {
  std::int32_t previous = 0, next = 0;
  std::int32_t reserved8 = 0;
  std::int32_t firstData = 0;
  char name[kZOLTNameBytes];
  CalendarScheme dates;
  std::int32_t count = 0;
  std::int16_t reserved60[4] = {};
  std::int16_t commentCount = 0;
  std::int32_t reserved70 = 0, reserved74 = 0;
  char comments[2][kZOLTCommentBytes];
  std::int32_t reservedTail = 0;

  ZOLTSeriesEntry() { Clear(); }
  // Zero links and counts, blank name and comments, an undated scheme.
  void Clear();
  void ToRecord(std::uint8_t* record) const;
  void FromRecord(const std::uint8_t* record);
  // The 16-bit layout of files before version 4.
  void FromOldRecord(const std::uint8_t* record);
};
