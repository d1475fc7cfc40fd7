#pragma once
// Layout record of a report column (or row): widths measured from its
// cells, the kind of its widest cell and its heading.
#include <cstdint>

struct ReportAttribute {
  static constexpr std::int32_t kHeaderCentred = 8;
  static constexpr std::int32_t kHeaderRight = 2;
  static constexpr std::int32_t kHeaderRule = 0x4000;
  static constexpr std::int32_t kColumnMarked = 2;    // bit set by cell flag 0x8000
  static constexpr std::int32_t kSpanEndMarked = 4;   // bit set by cell flag 0x10000

  std::int32_t columnKey = -1;  // storage column, -1 for a row record
  std::int32_t rowKey = -1;     // storage row, -1 for a column record
  std::int32_t width = -1;      // widest cell that does not span
  std::int32_t spanWidth = -1;  // widest cell including spanning ones
  std::int32_t decimalWidth = 0;
  std::int32_t integerWidth = 0;
  std::int32_t displayWidth = -1;  // -1: resolve when asked
  std::int32_t kindCharacter = 'N';  // 'N' text, 0 number
  std::int32_t headerAlignment = kHeaderCentred;
  std::int32_t flags = 0;
  std::int32_t reserved[2] = {0, 0};
  char header[256] = {};
};
static_assert(sizeof(ReportAttribute) == 304, "attribute records are 304 bytes");
