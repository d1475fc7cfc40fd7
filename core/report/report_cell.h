#pragma once
// One cell of a report grid and its packed record. Records lie one after
// another in a row's byte array, so their doubles are unaligned: every
// field is read and written with memcpy.
#include <cstdint>
#include <string>

// Position markers of the report operations.
inline constexpr std::int32_t kReportCurrentRow = -32764;  // a row: the current row
inline constexpr std::int32_t kReportNoSpan = -32764;      // a span end: none
inline constexpr std::int32_t kReportLast = -999;          // a range end: the last
inline constexpr std::int32_t kReportFirst = -1;           // a range start: the first

// Cell kinds (low byte) and the bit of a cell that also carries a display text.
inline constexpr std::int32_t kCellInteger = 1;
inline constexpr std::int32_t kCellReal = 2;
inline constexpr std::int32_t kCellLabel = 7;
inline constexpr std::int32_t kCellEmpty = 8;
inline constexpr std::int32_t kCellDead = 10;
inline constexpr std::int32_t kCellWithText = 0x100;

// Cell display flags.
inline constexpr std::int32_t kCellRight = 0x2;
inline constexpr std::int32_t kCellLeft = 0x4;
inline constexpr std::int32_t kCellDecimal = 0x10;
inline constexpr std::int32_t kCellSpans = 0x20;
inline constexpr std::int32_t kCellParentheses = 0x40;
inline constexpr std::int32_t kCellStar1 = 0x80;
inline constexpr std::int32_t kCellStar2 = 0x100;
inline constexpr std::int32_t kCellStar3 = 0x200;
inline constexpr std::int32_t kCellBrackets = 0x400;
inline constexpr std::int32_t kCellPrefix = 0x800;
inline constexpr std::int32_t kCellSuffix = 0x1000;
inline constexpr std::int32_t kCellHidden = 0x2000;
inline constexpr std::int32_t kCellRuleUnder = 0x4000;
inline constexpr std::int32_t kCellMarkColumn = 0x8000;
inline constexpr std::int32_t kCellMarkSpanEnd = 0x10000;
inline constexpr std::int32_t kCellRuleOver = 0x20000;
// What SetDecorations and SetAlignment keep of the old flags.
inline constexpr std::int32_t kKeepAllButDecorations = 0x3E03F;
inline constexpr std::int32_t kKeepAllButAlignment = 0x3FFE1;

struct ReportCell {
  // Record layout: seven int32, prefix, suffix, value, NUL-terminated text.
  static constexpr int kKindAt = 0, kRowAt = 4, kColumnAt = 8, kSpanEndAt = 12, kFlagsAt = 16,
                       kFormatAt = 20, kLengthAt = 24, kPrefixAt = 28, kSuffixAt = 38, kValueAt = 48,
                       kTextAt = 56;
  static constexpr std::int32_t kBareLength = 48;   // no value
  static constexpr std::int32_t kValueLength = 56;  // with a value
  static constexpr std::int32_t kTextLength = 57;   // plus the text's length
  static constexpr int kAffixSize = 10;             // 9 characters and a NUL

  std::int32_t kind = kCellEmpty;
  std::int32_t row = 0;
  std::int32_t column = 0;
  std::int32_t spanEnd = kReportNoSpan;
  std::int32_t flags = 0;
  std::int32_t format = -1;  // byte index of the format in the report's string pool
  std::int32_t length = kBareLength;
  char prefix[kAffixSize] = {};
  char suffix[kAffixSize] = {};
  std::int32_t integer = 0;  // the value of integer cells
  double real = 0.0;         // the value of real cells
  std::string text;          // text cells and cells with kCellWithText

  std::int32_t BaseKind() const { return kind & 0xFF; }
  bool CarriesText() const { return BaseKind() == kCellLabel || (kind & kCellWithText) != 0; }

  // "%ld" of an integer, "%lf" of a real, the text of a text cell, else "".
  std::string Text() const;
  // Integer and real values converted; a text through atoi; else NA / 0.
  double AsDouble() const;
  std::int32_t AsInteger() const;

  // Writes the record into `length` bytes at out.
  void Encode(char* out) const;
  static ReportCell Decode(const char* record);
  // Reads or writes one int32 field of a packed record.
  static std::int32_t Field(const char* record, int at);
  static void SetField(char* record, int at, std::int32_t value);
  // Copies at most 9 characters of text (null: empty) into an affix field.
  static void CopyAffix(char* field, const char* text);
};
