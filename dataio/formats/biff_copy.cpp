/*
 * Writes a table as one BIFF3 worksheet. BeginFile puts a prologue of fixed length, the cell
 * writers append records through Put, and Send passes what pending_ holds to the device in blocks.
 * Admit stands before each cell record, drops cells the sheet cannot count and grows the
 * dimensions kept in content_. EndFile closes the stream and calls BeginFile a second time to
 * overwrite the prologue with the final dimensions, which works only while the prologue's length
 * does not depend on them.
 */
#include "dataio/formats/biff_copy.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/calendar/day_numbers.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/text_encodings.h"
#include "dataio/formats/spreadsheet_dates.h"

namespace {

constexpr std::int32_t kMaxRows = 65535;  // the DIMENSIONS count of 65,536 would be 0
constexpr std::int32_t kMaxColumns = 255;
constexpr std::size_t kChunk = 1u << 16;
// Ordinals of the last two XF records in Prologue: fifteen style XFs take 0 to 14, so the cell XF
// is 15 and the date XF 16.
constexpr std::uint16_t kCellXF = 15, kDateXF = 16;
constexpr std::size_t kMaxLabel = 256;

// One record: id, body length and body, low byte first. The length is given beforehand and not
// checked against what is appended, so the caller must append exactly that many bytes, such as 2 +
// 2 + 2 + 8 = 14 for a number.
class Record {
 public:
  Record(std::uint16_t id, std::uint16_t length) {
    U16(id);
    U16(length);
  }
  Record& U8(unsigned v) {
    bytes.push_back(static_cast<unsigned char>(v));
    return *this;
  }
  Record& U16(unsigned v) { return U8(v & 0xFF).U8(v >> 8 & 0xFF); }
  Record& Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    bytes.insert(bytes.end(), b, b + n);
    return *this;
  }
  Record& Double(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) U8(static_cast<unsigned>(bits >> (8 * i) & 0xFF));
    return *this;
  }
  std::vector<unsigned char> bytes;
};

// The records before the cells: 349 bytes. CODEPAGE tells readers the
// 8-bit text is Windows-1252 (xlrd needs it to read any text cell).
std::vector<unsigned char> Prologue(std::int32_t rows, std::int32_t columns) {
  std::vector<unsigned char> out;
  const auto add = [&](const Record& r) { out.insert(out.end(), r.bytes.begin(), r.bytes.end()); };
  add(Record(0x0209, 6).U16(2).U16(0x10).U16(0));  // BOF of a worksheet
  add(Record(0x0042, 2).U16(1252));                  // CODEPAGE: Windows-1252
  add(Record(0x0022, 2).U16(0));                     // DATEMODE: the 1900 system
  add(Record(0x0056, 2).U16(2));                     // built-in formats
  add(Record(0x001E, 8).U8(7).Bytes("General", 7));
  // FORMAT records are numbered by their order, so General is 0 and this one 1, the number in the
  // second byte of kDateXFBody.
  add(Record(0x001E, 11).U8(10).Bytes("mm/dd/yyyy", 10));
  static const unsigned char kStyleXF[12] = {0xFF, 0x00, 0xF5, 0xF7, 0xF0, 0xFF, 0x00, 0xCE, 0, 0, 0, 0};
  static const unsigned char kCellXFBody[12] = {0xFF, 0x00, 0, 0, 0, 0, 0, 0xCE, 0, 0, 0, 0};
  static const unsigned char kDateXFBody[12] = {0xFF, 0x01, 0, 0, 0, 0, 0, 0xCE, 0, 0, 0, 0};
  for (int i = 0; i < 15; ++i) add(Record(0x0243, 12).Bytes(kStyleXF, 12));
  add(Record(0x0243, 12).Bytes(kCellXFBody, 12));
  add(Record(0x0243, 12).Bytes(kDateXFBody, 12));
  add(Record(0x0293, 4).U8(0x00).U8(0x80).U8(0x00).U8(0xFF));  // STYLE
  // The ends are one past the last row and column: a last cell at row 9, column 2 gives 10 and 3.
  add(Record(0x0200, 10).U16(0).U16(static_cast<unsigned>(rows)).U16(0).U16(static_cast<unsigned>(columns)).U16(0));
  return out;
}

UNITDEVICE* DeviceOf(OutputSink* sink) {
  UNIT* u = dynamic_cast<UNIT*>(sink);
  return u && u->IoUnit() ? u->IoUnit()->Device() : nullptr;
}

[[noreturn]] void RaiseWriteError(UNITDEVICE* device) {
  RaiseError(1811, "Write Record", 0L, device ? device->FailureReason() : std::string());
}

}  // namespace

void CopyXLS::BeginFile(std::int32_t rows, std::int32_t columns) {
  CONTENT& c = *content_;
  if (rows > kMaxRows) {
    ReportWarning(1848, static_cast<long>(rows));
    c.warned = true;
    rows = kMaxRows;
  }
  if (columns > kMaxColumns) {
    ReportWarning(1848, static_cast<long>(columns));
    c.warned = true;
    columns = kMaxColumns;
  }
  c.rows = rows;
  c.columns = columns;
  UNITDEVICE* device = DeviceOf(unit);
  if (!device) RaiseError(1506);
  // A negative start marks the first call. On the second, held bytes are sent before the seek,
  // since they belong behind the prologue.
  if (c.start < 0) {
    c.start = device->Tell();
  } else {
    Send();
    if (device->Seek(c.start, 0) != 0) RaiseWriteError(device);
  }
  Put(Prologue(rows, columns));
  Send();
}

bool CopyXLS::HoldsTable(std::int32_t rows, std::int32_t columns) const {
  return rows <= kMaxRows && columns <= kMaxColumns;
}

bool CopyXLS::Admit(std::int32_t row, std::int32_t column) {
  CONTENT& c = *content_;
  if (row < 0 || column < 0) return false;
  if (row >= kMaxRows || column >= kMaxColumns) {
    // The flag is shared with BeginFile: cells add one warning at most, and none once BeginFile
    // has warned.
    if (!c.warned) ReportWarning(1848, static_cast<long>(row >= kMaxRows ? row + 1 : column + 1));
    c.warned = true;
    return false;
  }
  if (row + 1 > c.rows) c.rows = row + 1;
  if (column + 1 > c.columns) c.columns = column + 1;
  return true;
}

void CopyXLS::WriteNumber(std::int32_t row, std::int32_t column, double value, std::uint16_t xf) {
  if (!Admit(row, column)) return;
  Put(Record(0x0203, 14).U16(static_cast<unsigned>(row)).U16(static_cast<unsigned>(column)).U16(xf).Double(value).bytes);
}

void CopyXLS::WriteReal(std::int32_t row, std::int32_t column, double value, const char*) {
  if (IsNA(value)) return WriteNA(row, column);
  WriteNumber(row, column, value, kCellXF);
}

void CopyXLS::WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) {
  WriteReal(row, column, static_cast<double>(value), nullptr);
}

void CopyXLS::WriteNA(std::int32_t row, std::int32_t column) {
  if (!Admit(row, column)) return;
  // BOOLERR holding the error #N/A.
  Put(Record(0x0205, 8).U16(static_cast<unsigned>(row)).U16(static_cast<unsigned>(column)).U16(kCellXF).U8(0x2A).U8(1).bytes);
}

// Admit comes before the conversion, so a cell that is left out draws no warning about its
// characters.
void CopyXLS::WriteLabel(std::int32_t row, std::int32_t column, const char* text) {
  if (!Admit(row, column)) return;
  std::size_t unheld = 0;
  std::string bytes = Utf8ToWindows1252(text ? text : "", &unheld);
  CONTENT& c = *content_;
  if (unheld > 0 && !c.toldUnheld) {
    ReportWarning(3463, text, static_cast<long>(unheld));
    c.toldUnheld = true;
  }
  while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
  // Windows-1252 has one byte per character, so the cut cannot split one. The record length adds
  // four 16-bit fields to the text: "abc" gives 8 + 3 = 11.
  if (bytes.size() > kMaxLabel) bytes.resize(kMaxLabel);
  const auto n = static_cast<unsigned>(bytes.size());
  Put(Record(0x0204, static_cast<std::uint16_t>(8 + n))
          .U16(static_cast<unsigned>(row))
          .U16(static_cast<unsigned>(column))
          .U16(kCellXF)
          .U16(n)
          .Bytes(bytes.data(), n)
          .bytes);
}

void CopyXLS::WriteDate(std::int32_t row, std::int32_t column, const char* date) {
  const bool daily = calendar.panelKind == kPanelNone &&
                     (calendar.scheme == kSchemeDaysPerWeek || calendar.scheme == kSchemeEveryNDays);
  int year = 0, month = 0, day = 0;
  char s1 = 0, s2 = 0;
  // All five parts must be read, with any character as separator: 2024:03:15 gives 2024, 3 and 15.
  // Other texts become labels.
  if (!daily || !date || std::sscanf(date, "%d%c%d%c%d", &year, &s1, &month, &s2, &day) != 5) {
    return WriteLabel(row, column, date);
  }
  long long serial = 0;
  if (!DateToSpreadsheetSerial(FullYear(year), month, day, serial)) return WriteLabel(row, column, date);
  WriteNumber(row, column, static_cast<double>(serial), kDateXF);
}

void CopyXLS::EndFile() {
  Put(Record(0x000A, 0).bytes);
  Send();
  CONTENT& c = *content_;
  // The stored counts have already been held to the limits, so this call cannot warn again.
  BeginFile(c.rows, c.columns);
  UNITDEVICE* device = DeviceOf(unit);
  if (device->Seek(0, 2) != 0) RaiseWriteError(device);
}

void CopyXLS::Put(const std::vector<unsigned char>& bytes) {
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  if (pending_.size() >= kChunk) Send();
}

void CopyXLS::Send() {
  if (pending_.empty()) return;
  UNITDEVICE* device = DeviceOf(unit);
  if (!device) RaiseError(1506);
  const bool written = device->Write(pending_.data(), 1, pending_.size()) == pending_.size();
  // Cleared before the error is raised, so refused bytes are not sent again later.
  pending_.clear();
  if (!written) RaiseWriteError(device);
}
