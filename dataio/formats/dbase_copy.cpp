#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/formats/dbase_table.h"

namespace {

// The header length, 32 bytes a field and 33 more, is 16-bit; so is the
// record length.
constexpr long kMostFields = 2046;
constexpr long kMostRecordBytes = 65535;
constexpr int kDecimals = 6;
constexpr unsigned char kRecordFlag = 0;

}  // namespace

void CopyDBF::AdjustOptions(CopyOptions& options) { options.organization = kCopyColumns; }

void CopyDBF::BeginFile(std::int32_t rows, std::int32_t columns) {
  if (columns > kMostFields) RaiseError(1501, "field count", static_cast<long>(columns), 0L, kMostFields);
  content_ = CONTENT();
  content_.records = rows > 1 ? rows - 1 : 0;
  content_.table.resize(static_cast<std::size_t>(columns > 0 ? columns : 0));
  out_.Bind(unit);
}

CopyDBF::FIELD* CopyDBF::Field(std::int32_t column) {
  if (column < 0 || column >= static_cast<std::int32_t>(content_.table.size())) return nullptr;
  return &content_.table[static_cast<std::size_t>(column)];
}

void CopyDBF::WriteSeriesName(std::int32_t column, const char* name, std::int32_t kind, std::int32_t width,
                              const CalendarScheme* dates) {
  FIELD* f = Field(column);
  if (!f) return;
  std::size_t n = name ? strnlen(name, 10) : 0;
  while (n > 0 && name[n - 1] == ' ') --n;
  std::memset(f->name, 0, sizeof f->name);
  for (std::size_t i = 0; i < n; ++i) f->name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  f->length = width;
  f->decimals = 0;
  if (n == 0) {
    if (dates) calendar = *dates;
    std::strcpy(f->name, "DATE");
    const bool byDays = calendar.scheme == kSchemeDaysPerWeek || calendar.scheme == kSchemeEveryNDays;
    f->type = calendar.panelKind == kPanelNone && byDays ? 'D' : 'C';
    if (f->type == 'D') f->length = 8;
  } else if (kind == 8 || kind == 9) {
    f->type = 'N';
    // A picture's width ("%12.2lf") is the field's length.
    if (numberFormat.size() > 1 && numberFormat[0] == '%' && std::isdigit(static_cast<unsigned char>(numberFormat[1]))) {
      const int given = std::atoi(numberFormat.c_str() + 1);
      if (given > 0) f->length = given;
    }
  } else {
    f->type = 'C';
  }
  f->length = std::clamp(f->length, 1, 255);
  // The decimals the numbers are written with, where the field has room.
  if (f->type == 'N') f->decimals = std::clamp(f->length - 2, 0, kDecimals);
}

void CopyDBF::WriteHeader() {
  CONTENT& c = content_;
  std::size_t offset = 1;
  for (FIELD& f : c.table) {
    f.offset = offset;
    offset += static_cast<std::size_t>(f.length);
  }
  if (static_cast<long>(offset) > kMostRecordBytes)
    RaiseError(1501, "record length", static_cast<long>(offset), 1L, kMostRecordBytes);
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  out_.Put8(3);
  out_.Put8(static_cast<unsigned>(today.tm_year) & 0xFF);
  out_.Put8(static_cast<unsigned>(today.tm_mon + 1));
  out_.Put8(static_cast<unsigned>(today.tm_mday));
  out_.Put32(static_cast<std::uint32_t>(c.records));
  out_.Put16(static_cast<unsigned>(32 * c.table.size() + 33));
  out_.Put16(static_cast<unsigned>(offset));
  for (int i = 0; i < 20; ++i) out_.Put8(0);
  for (const FIELD& f : c.table) {
    out_.PutBytes(f.name, 11);
    out_.Put8(static_cast<unsigned char>(f.type));
    for (int i = 12; i < 16; ++i) out_.Put8(0);
    out_.Put8(static_cast<unsigned>(f.length));
    out_.Put8(static_cast<unsigned>(f.decimals));
    for (int i = 18; i < 32; ++i) out_.Put8(0);
  }
  out_.Put8(0x0D);
  c.record.assign(offset, ' ');
  c.headerWritten = true;
}

void CopyDBF::BeginRow(std::int32_t row) {
  content_.row = row;
  if (row < 1) return;
  if (!content_.headerWritten) WriteHeader();
  std::fill(content_.record.begin(), content_.record.end(), ' ');
  content_.record[0] = kRecordFlag;
}

void CopyDBF::EndRow(std::int32_t row) {
  if (row < 1) {
    if (!content_.headerWritten) WriteHeader();
    return;
  }
  out_.PutBytes(content_.record.data(), content_.record.size());
  ++content_.written;
  out_.MaybeFlush();
}

void CopyDBF::Put(std::int32_t column, const std::string& text, bool right) {
  const FIELD* f = Field(column);
  if (!f || content_.row < 1 || !content_.headerWritten) return;
  const std::size_t length = static_cast<std::size_t>(f->length);
  const std::size_t n = std::min(text.size(), length);
  unsigned char* at = content_.record.data() + f->offset;
  std::memset(at, ' ', length);
  std::memcpy(at + (right ? length - n : 0), text.data(), n);
}

std::string CopyDBF::NumberText(double value, int length, int decimals) {
  char text[400];
  for (int d = decimals; d >= 0; --d) {
    const int n = std::snprintf(text, sizeof text, "%*.*f", length, d, value);
    if (n > 0 && n <= length) return text;
  }
  return {};
}

void CopyDBF::WriteLabel(std::int32_t, std::int32_t column, const char* text) { Put(column, text ? text : "", false); }

void CopyDBF::WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                                 std::int32_t) {
  const FIELD* f = Field(column);
  std::string shown = text ? text : "";
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  if (!f || shown.empty() || shown.size() > static_cast<std::size_t>(f->length))
    return IsNA(value) ? WriteNA(row, column) : WriteReal(row, column, value, nullptr);
  Put(column, shown, true);
}

void CopyDBF::WriteReal(std::int32_t row, std::int32_t column, double value, const char*) {
  const FIELD* f = Field(column);
  if (!f || IsNA(value) || !std::isfinite(value)) return WriteEmpty(row, column);
  const std::string text = NumberText(value, f->length, kDecimals);
  if (text.empty()) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.15g", value);
    ReportWarning(1854, shown, static_cast<long>(f->length), f->name);
    return WriteEmpty(row, column);
  }
  Put(column, text, true);
}

void CopyDBF::WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) {
  const FIELD* f = Field(column);
  if (!f) return;
  char text[32];
  std::snprintf(text, sizeof text, "%*ld", static_cast<int>(f->length), static_cast<long>(value));
  if (std::strlen(text) > static_cast<std::size_t>(f->length)) {
    ReportWarning(1854, text, static_cast<long>(f->length), f->name);
    return WriteEmpty(row, column);
  }
  Put(column, text, true);
}

void CopyDBF::WriteEmpty(std::int32_t, std::int32_t column) { Put(column, "", false); }

void CopyDBF::WriteDate(std::int32_t row, std::int32_t column, const char* date) {
  const FIELD* f = Field(column);
  int year = 0, month = 0, day = 0;
  char s1 = 0, s2 = 0;
  if (f && f->type == 'D' && date && std::sscanf(date, "%d%c%d%c%d", &year, &s1, &month, &s2, &day) == 5) {
    if (year < 200) year += 1900;
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return Put(column, text, false);
  }
  WriteLabel(row, column, date);
}

void CopyDBF::EndFile() {
  if (!content_.headerWritten) WriteHeader();
  out_.Put8(0x1A);
  out_.Flush();
  // The header counts the records written.
  if (content_.written != content_.records) {
    const auto n = static_cast<std::uint32_t>(content_.written);
    out_.Patch(4, {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                   static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)});
  }
}
