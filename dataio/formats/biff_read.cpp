/*
 * Reads Excel binary worksheets record by record and delivers one cell per call. Open attaches the
 * record stream to the workbook stream of a compound document or to the bare file, takes the
 * version from the first BOF, gathers formats, strings and sheet positions, and stops at the
 * selected sheet's BOF. NextCell then reads on until a record yields a cell, which DecodeCell
 * turns into a number, date or text. Records that are no cells go to GlobalRecord there too,
 * because a single-sheet file keeps its formats in the same stream as its cells. All steps share
 * the state in content_.
 */
#include "dataio/formats/biff_read.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/io/unit.h"
#include "core/text/format.h"
#include "core/text/lossless_number.h"
#include "core/text/na_value.h"
#include "core/text/string_helpers.h"
#include "dataio/formats/biff_strings.h"
#include "dataio/formats/spreadsheet_dates.h"
#include "dataio/shared_text.h"
#include "xlsx/cell_reference.h"

namespace {

// Record codes as the reader sees them.
enum : std::uint16_t {
  kInteger = 2, kNumber = 3, kLabel = 4, kBoolErr = 5, kFormula = 6, kString = 7, kBOF = 9, kEOF = 10,
  kDimensions = 0, kFormat = 30, kDateMode = 34, kContinue = 60, kXF = 67, kRK = 126, kBoundSheet = 133,
  kSheetsOffset = 142, kBundleHeader = 143, kMulRK = 189, kRString = 214, kXF5 = 224, kSST = 252,
  kLabelSST = 253,
};
constexpr int kWorkbookGlobals = 5, kWorksheet = 16, kBundledWorkbook = 256;
// Cell texts are kept to 250 characters, and to what the shared text
// buffer holds between the apostrophes that mark them as labels.
constexpr std::size_t kTextCharacters = 250;
constexpr std::size_t kTextBytes = kSharedTextBytes - 3;
// The result of DecodeCell for a record that holds no cell.
constexpr int kNoCell = -1;

// The BIFF2 and BIFF3+ identifiers of one record meet in their low byte;
// BOF of BIFF5 on is 0x0809.
std::uint16_t ReduceIdentifier(std::uint16_t id) {
  // 0x0203 and 0x0003 both become 3, kNumber. Identifiers from 0x0800 up stay whole so that they
  // cannot pass for a low code, which is why this BOF needs its own case.
  if (id == 0x0809) return kBOF;
  return id < 0x0800 ? static_cast<std::uint16_t>(id & 0xFF) : id;
}

UNITDEVICE* DeviceOf(UNIT* u) { return u && u->IoUnit() ? u->IoUnit()->Device() : nullptr; }

// An RK number: a 30-bit integer or the high 30 bits of a double, either
// of them possibly in hundredths.
double RKValue(std::uint32_t w) {
  // Bit 1 picks the integer form and bit 0 the division by 100. 4939 is 1234 * 4 + 3, so it gives
  // 12.34; 0x3FF00000 has neither bit and gives 1.0. The signed shift keeps negative integers
  // negative.
  double v;
  if (w & 2) {
    v = static_cast<double>(static_cast<std::int32_t>(w) >> 2);
  } else {
    const std::uint64_t bits = static_cast<std::uint64_t>(w & 0xFFFFFFFCu) << 32;
    std::memcpy(&v, &bits, sizeof v);
  }
  return (w & 1) ? v / 100 : v;
}

// A number format whose letters hold M together with D or Y is a date;
// quoted or bracketed text ("Days", [Red]) makes none.
bool IsDateFormat(const std::string& text) {
  // M alone is not enough, since it also stands for minutes: "mm/dd/yyyy" is a date, "h:mm" is
  // not.
  bool m = false, dy = false;
  for (const char ch : FormatCodeLetters(text)) {
    const char c = static_cast<char>(ch | 0x20);
    m = m || c == 'm';
    dy = dy || c == 'd' || c == 'y';
  }
  return m && dy;
}

bool IsWorkbookStream(const std::string& name) {
  return CompareNoCase(name.c_str(), "Workbook") == 0 || CompareNoCase(name.c_str(), "Book") == 0;
}

void Require(bool holds) {
  if (!holds) RaiseDamagedExcel();
}

}  // namespace

bool DataBIFF::NextRecord(std::uint16_t& id, std::uint16_t& length, const unsigned char*& body) {
  CONTENT& c = *content_;
  if (!c.records.Next(id, length, body)) return false;
  // The caller's id stays unreduced, because Open needs its high byte to tell the BIFF versions
  // apart.
  c.code = ReduceIdentifier(id);
  c.wideLayout = (id >> 8) != 0;
  return true;
}

// The text whose character count stands at pos. Only BIFF8 strings go through ReadBiff8String;
// older ones are a count followed by single bytes.
std::string DataBIFF::RecordText(const unsigned char* body, std::size_t length, std::size_t pos, bool wideCount) {
  std::string text;
  if (content_->version == 8) {
    Require(ReadBiff8String(body, length, pos, wideCount ? 2 : 1, text));
    return text;
  }
  const std::size_t countBytes = wideCount ? 2 : 1;
  Require(pos + countBytes <= length);
  std::size_t n = wideCount ? LittleEndian16(body + pos) : body[pos];
  pos += countBytes;
  // A count that runs past the record is cut to what is there, while a missing count is damage.
  // With length 10, a one-byte count at 7 and n = 5, two bytes are read.
  if (n > length - pos) n = length - pos;
  return BiffByteText(body + pos, n);
}

// Parses the string table once all its pieces are gathered, since a string may run on into a
// CONTINUE record. Does nothing when no table is open, so callers need not check first.
void DataBIFF::EndSharedStrings() {
  CONTENT& c = *content_;
  if (!c.inSST) return;
  c.inSST = false;
  Require(ParseSharedStrings(c.sstBodies, c.sstCount, c.sharedStrings));
  c.sstBodies.clear();
}

void DataBIFF::GlobalRecord(std::uint16_t code, std::uint16_t, const unsigned char* body, std::size_t length) {
  CONTENT& c = *content_;
  // An SST stays open as long as CONTINUE records follow. The first other record closes it and is
  // then handled in the usual way.
  if (c.inSST) {
    if (code == kContinue) {
      c.sstBodies.emplace_back(body, body + length);
      return;
    }
    EndSharedStrings();
  }
  switch (code) {
    case kFormat: {
      // Before BIFF5 a FORMAT record carries no number of its own and counts by its order; from
      // BIFF5 on the first two bytes replace this default.
      std::uint32_t number = static_cast<std::uint32_t>(c.formatCount);
      std::string text;
      if (c.version >= 5) {
        Require(length >= 2);
        number = LittleEndian16(body);
        text = RecordText(body, length, 2, c.version == 8);
      } else {
        text = RecordText(body, length, c.version == 4 ? 2 : 0, false);
      }
      if (IsDateFormat(text)) c.dateFormats.insert(number);
      ++c.formatCount;
      break;
    }
    case kXF:
    case kXF5: {
      // BIFF2 cells name their number format themselves, so its XF records are not needed.
      if (code == kXF && c.version < 3) break;
      Require(length >= (code == kXF5 ? 4u : 2u));
      const std::uint32_t format = code == kXF5 ? LittleEndian16(body + 2) : body[1];
      // Judged at once against the formats seen so far, so the FORMAT records must come before the
      // XFs that use them. One entry is added per XF, which keeps the index equal to the ordinal
      // cells refer to.
      c.dateXFs.push_back(c.dateFormats.count(format) ? 1 : 0);
      ++c.xfCount;
      break;
    }
    case kDateMode:
      Require(length >= 2);
      c.system1904 = LittleEndian16(body) == 1;
      break;
    case kSST:
      Require(length >= 8);
      // The second of the two leading counts is the number of strings stored; the strings begin at
      // byte 8.
      c.sstCount = LittleEndian32(body + 4);
      c.sstBodies.clear();
      c.sstBodies.emplace_back(body + 8, body + length);
      c.inSST = true;
      break;
    default:
      break;
  }
}

void DataBIFF::ReadGlobals() {
  CONTENT& c = *content_;
  std::uint16_t id, length;
  const unsigned char* body;
  while (NextRecord(id, length, body)) {
    if (c.code == kEOF) break;
    if (c.code != kBoundSheet) {
      GlobalRecord(c.code, id, body, length);
      continue;
    }
    // BOUNDSHEET does not pass through GlobalRecord, so an open string table has to be closed
    // here.
    EndSharedStrings();
    Require(length >= 7);
    const std::uint64_t position = LittleEndian32(body);
    // Hidden sheets, charts, macro and module sheets are not listed.
    if (body[4] != 0 || body[5] != 0) continue;
    SheetEntry sheet;
    sheet.name = RecordText(body, length, 6, false);
    // Both lists grow together, so the index FindSheet returns also serves for sheetPositions.
    sheets.push_back(sheet);
    c.sheetPositions.push_back(position);
  }
  EndSharedStrings();
}

// Finds the first worksheet of a BIFF4 workbook. Records before the sheets offset go to
// GlobalRecord, so the workbook's formats and XFs are known before any cell is read. False when
// there is no offset or no worksheet.
bool DataBIFF::FindBundledSheet() {
  CONTENT& c = *content_;
  std::uint16_t id, length;
  const unsigned char* body;
  bool found = false;
  while (!found && NextRecord(id, length, body)) {
    if (c.code == kSheetsOffset) {
      found = true;
    } else {
      GlobalRecord(c.code, id, body, length);
    }
  }
  if (!found) return false;
  Require(length >= 4 && c.records.Seek(LittleEndian32(body)));
  // Each bundle header tells how far its sheet reaches from its end.
  for (;;) {
    if (!NextRecord(id, length, body)) return false;
    Require(c.code == kBundleHeader && length >= 4);
    const std::uint32_t reach = LittleEndian32(body);
    // The position just after the bundle header is both the sheet's BOF and the base from which
    // its reach is counted.
    const std::uint64_t sheetStart = c.records.Tell();
    Require(NextRecord(id, length, body) && c.code == kBOF);
    if (length >= 4 && LittleEndian16(body + 2) == kWorksheet) {
      c.selected = sheetStart;
      return true;
    }
    // A reach shorter than the BOF record would go back.
    Require(reach >= 10 && c.records.Seek(sheetStart + reach));
  }
}

// Returns 1 when cells can be read and 0 when there is no device, workbook stream or matching
// sheet; damaged content raises an error instead.
int DataBIFF::Open() {
  CONTENT& c = *content_;
  UNITDEVICE* device = DeviceOf(unit);
  if (!device) return 0;
  unit->IoUnit()->Rewind();
  c.stream.reset();
  switch (OLEOpenCompoundFile(c.compound, *device)) {
    case CompoundOpen::kDamaged:
      RaiseDamagedExcel();
    case CompoundOpen::kOpened: {
      std::unique_ptr<OLEStreamEntry> found;
      while (auto entry = OLEOpenStream(c.compound)) {
        if (entry->type == 2 && IsWorkbookStream(entry->name)) {
          found = std::move(entry);
          break;
        }
      }
      if (!found) return 0;
      Require(!found->damaged);
      c.stream = std::make_unique<OLEIO>(std::move(found));
      c.records.Attach(c.stream.get(), c.stream->Entry().size);
      break;
    }
    case CompoundOpen::kNotCompound: {
      const long size = device->Seek(0, 2) == 0 ? device->Tell() : -1;
      if (size < 0) return 0;
      c.records.Attach(device, static_cast<std::uint64_t>(size));
      break;
    }
  }

  c.run.clear();
  c.runValues = c.runDelivered = 0;
  c.ended = false;
  c.version = 0;
  c.formatCount = c.xfCount = 0;
  c.dateFormats.clear();
  c.dateXFs.clear();
  c.sharedStrings.clear();
  c.sstBodies.clear();
  c.inSST = false;
  c.system1904 = false;
  c.sheetPositions.clear();
  sheets.clear();

  std::uint16_t id, length;
  const unsigned char* body;
  const bool first = NextRecord(id, length, body);
  if (!first || c.code != kBOF) RaiseDamagedExcel();
  // Uses id and not c.code, in which these BOF records all look alike. BIFF5 and BIFF8 share
  // 0x0809 and are told apart by the version word in the body.
  switch (id) {
    case 0x0009: c.version = 2; break;
    case 0x0209: c.version = 3; break;
    case 0x0409: c.version = 4; break;
    case 0x0809: c.version = length >= 2 && LittleEndian16(body) == 0x0600 ? 8 : 5; break;
    default: RaiseDamagedExcel();
  }
  c.substream = length >= 4 ? LittleEndian16(body + 2) : kWorksheet;
  // These built-in date formats may be used without a FORMAT record. Older versions number formats
  // by order, so there the same numbers could mean other formats.
  if (c.version >= 5)
    for (std::uint32_t builtIn : {14u, 15u, 16u, 17u, 22u}) c.dateFormats.insert(builtIn);

  // A file that is a single sheet has its BOF at the very start.
  c.selected = 0;
  if (c.substream == kWorkbookGlobals) {
    ReadGlobals();
  } else if (c.substream == kBundledWorkbook) {
    if (!FindBundledSheet()) return 0;
  }
  if (!sheets.empty()) {
    const int index = FindSheet();
    if (index < 0) {
      PrintOutput("Can't find worksheet %s\n", sheetName.c_str());
      return 0;
    }
    c.selected = c.sheetPositions[static_cast<std::size_t>(index)];
  }
  if (c.substream == kWorkbookGlobals) {
    // The sheet's own BOF must stand where the workbook says.
    Require(c.records.Seek(c.selected) && NextRecord(id, length, body) && c.code == kBOF);
  }
  MeasureSheet();
  Require(c.records.Seek(c.selected));
  dateOrderSet = false;
  optionFlags = 51;
  hasDateColumn = false;
  labelMode = 2;
  return 1;
}

// Records passed here are not given to GlobalRecord, so the formats of a single-sheet file are not
// counted before NextCell reaches them. The count stays 0 when a cell or EOF comes first.
void DataBIFF::MeasureSheet() {
  CONTENT& c = *content_;
  c.expectedRows = 0;
  if (!c.records.Seek(c.selected)) return;
  std::uint16_t id, length;
  const unsigned char* body;
  // DIMENSIONS comes before the cells; a sheet may leave it out.
  for (int k = 0; k < 4096 && NextRecord(id, length, body); ++k) {
    if (c.code == kEOF || (c.code >= kInteger && c.code <= kFormula) || c.code == kRK || c.code == kMulRK ||
        c.code == kLabelSST || c.code == kRString)
      break;
    if (c.code != kDimensions) continue;
    std::uint64_t rows = 0;
    if (c.version == 8 && length >= 8) rows = LittleEndian32(body + 4);
    else if (length >= 4) rows = LittleEndian16(body + 2);
    // Each row's cell takes at least ten bytes of the stream.
    rows = std::min<std::uint64_t>(rows, c.records.Size() / 10);
    // In a stream of 5,000 bytes a claimed 65,535 rows becomes 500.
    c.expectedRows = static_cast<int>(rows);
    break;
  }
}

// Goes back to the selected sheet's BOF and drops a MULRK run that was only partly delivered.
// Formats, XFs and strings already gathered are kept.
void DataBIFF::Rewind() {
  CONTENT& c = *content_;
  if (unit) unit->IoUnit()->Rewind();
  c.run.clear();
  c.runValues = c.runDelivered = 0;
  c.ended = false;
  if (c.records.Size() > 0) c.records.Seek(c.selected);
}

int DataBIFF::SelectSheet(int index) {
  CONTENT& c = *content_;
  // A single-sheet file has no sheet list, so its selection stays as Open left it.
  if (index >= 0 && static_cast<std::size_t>(index) < c.sheetPositions.size()) {
    c.selected = c.sheetPositions[static_cast<std::size_t>(index)];
    c.records.Seek(c.selected);
    c.ended = false;
  }
  return 1;
}

bool DataBIFF::IsDateXF(std::size_t xf) const {
  return xf < content_->dateXFs.size() && content_->dateXFs[xf] != 0;
}

int DataBIFF::TextCell(const std::string& text) {
  // At most 250 characters and the bytes the buffer holds, cut between
  // UTF-8 characters.
  std::size_t end = 0, characters = 0;
  while (end < text.size() && characters < kTextCharacters) {
    std::size_t next = end + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    // Tested before the character is taken, so the cut falls in front of a character that would
    // not fit whole.
    if (next > kTextBytes) break;
    end = next;
    ++characters;
  }
  std::string quoted;
  quoted.reserve(end + 2);
  quoted += '\'';
  quoted.append(text, 0, end);
  quoted += '\'';
  SetSharedText(quoted);
  value = NAValue;
  int kind = 0;
  ETableRead::CellKind(kind);
  return kind;
}

int DataBIFF::NumberCell(double v, bool isDate, int row, int column) {
  YearMonthDay date;
  // A date leaves as quoted text, the same way as a label: serial 45366 in the 1900 system gives
  // '2024:03:15'.
  if (isDate && SpreadsheetSerialDay(v, content_->system1904, date)) {
    char text[32];
    std::snprintf(text, sizeof text, "'%04d:%02d:%02d'", date.year, date.month, date.day);
    SetSharedText(text);
    int kind = 0;
    ETableRead::CellKind(kind);
    return kind;
  }
  if (isDate && !content_->system1904 && v >= 60 && v < 61) {
    // The 29 February 1900 that never was is no day: NA, and told.
    NoteDatelessDate(row, column, CellReference(column, row + 1), LosslessGeneralText(v));
    value = NAValue;
    return kReadMissing;
  }
  value = v;
  return kReadReal;
}

// Called after the formula's row and column are set, so the text belongs to that cell. Other
// records may stand between the formula and its STRING.
int DataBIFF::FormulaText() {
  CONTENT& c = *content_;
  std::uint16_t id, length;
  const unsigned char* body;
  while (NextRecord(id, length, body)) {
    switch (c.code) {
      case kString:
        // The count is one byte in BIFF2 and two bytes in later versions.
        return TextCell(RecordText(body, length, 0, c.wideLayout || c.version > 4));
      case kEOF: case kBOF: case kInteger: case kNumber: case kLabel: case kBoolErr: case kFormula:
      case kRK: case kMulRK: case kRString: case kLabelSST:
        // No STRING: the next cell is read in its turn.
        c.records.Seek(c.records.RecordStart());
        return kReadEmpty;
      default:
        GlobalRecord(c.code, id, body, length);
    }
  }
  return kReadEmpty;
}

int DataBIFF::NextRunValue(int& row, int& column) {
  CONTENT& c = *content_;
  // After four bytes of row and first column come pairs of a 2-byte XF index and a 4-byte RK
  // number. The third value stands at 4 + 6 * 2 = 16 and lies two columns to the right of the
  // first.
  const unsigned char* at = c.run.data() + 4 + 6 * c.runDelivered;
  row = c.runRow;
  column = c.runColumn + static_cast<int>(c.runDelivered);
  ++c.runDelivered;
  return NumberCell(RKValue(LittleEndian32(at + 2)), IsDateXF(LittleEndian16(at)), row, column);
}

int DataBIFF::DecodeCell(std::uint16_t code, std::uint16_t, const unsigned char* body, std::size_t length, int& row,
                         int& column) {
  CONTENT& c = *content_;
  Require(length >= 4);
  row = LittleEndian16(body);
  column = LittleEndian16(body + 2);
  if (code == kMulRK) {
    // Copied because the values are handed out over several NextCell calls.
    c.run.assign(body, body + length);
    // The division drops the two bytes of last column at the end: length 24 gives 20 / 6 = 3
    // values.
    c.runValues = (length - 4) / 6;
    c.runDelivered = 0;
    c.runRow = row;
    c.runColumn = column;
    if (c.runValues == 0) return kNoCell;
    return NextRunValue(row, column);
  }
  // BIFF3 on: a 16-bit XF index; BIFF2: three attribute bytes, the second
  // holding the number format.
  const bool xfLayout = c.wideLayout || (code == kFormula && c.version >= 5) || code == kRString ||
                        code == kLabelSST;
  const std::size_t data = xfLayout ? 6 : 7;
  Require(length >= data);
  const bool isDate = xfLayout ? IsDateXF(LittleEndian16(body + 4)) : c.dateFormats.count(body[5] & 0x3F) != 0;
  const unsigned char* p = body + data;
  const std::size_t left = length - data;
  switch (code) {
    case kInteger:
      Require(left >= 2);
      return NumberCell(LittleEndian16(p), isDate, row, column);
    case kNumber:
      Require(left >= 8);
      return NumberCell(LittleEndianDouble(p), isDate, row, column);
    case kRK:
      Require(left >= 4);
      return NumberCell(RKValue(LittleEndian32(p)), isDate, row, column);
    case kBoolErr:
      Require(left >= 2);
      // A nonzero second byte marks an error code, which reads as NA; otherwise the first byte is
      // a truth value, delivered as a number.
      if (p[1] != 0) return NumberCell(NAValue, false, row, column);
      return NumberCell(p[0], false, row, column);
    case kFormula: {
      Require(left >= 8);
      // Two 0xFF bytes at the top mark a result that is no number. As a double they would be a
      // NaN, so no ordinary result is mistaken for one.
      if (p[6] != 0xFF || p[7] != 0xFF) return NumberCell(LittleEndianDouble(p), isDate, row, column);
      switch (p[0]) {
        case 0: return FormulaText();
        case 1: return NumberCell(p[2], false, row, column);
        case 3: return kReadEmpty;
        default: return NumberCell(NAValue, false, row, column);
      }
    }
    case kLabel:
      return TextCell(RecordText(body, length, data, c.wideLayout));
    case kRString:
      return TextCell(RecordText(body, length, data, true));
    case kLabelSST: {
      Require(left >= 4);
      const std::uint32_t index = LittleEndian32(p);
      // An index past the table spoils this cell only and does not stop the import.
      if (index >= c.sharedStrings.size()) return kReadUnreadable;
      return TextCell(c.sharedStrings[index]);
    }
    default:
      return kNoCell;
  }
}

int DataBIFF::NextCell(int& kind, int& row, int& column) {
  CONTENT& c = *content_;
  // The rest of a MULRK run goes first, before another record is read.
  if (c.runDelivered < c.runValues) return kind = NextRunValue(row, column);
  std::uint16_t id, length;
  const unsigned char* body;
  while (!c.ended && NextRecord(id, length, body)) {
    switch (c.code) {
      case kEOF:
        c.ended = true;
        break;
      case kInteger: case kNumber: case kLabel: case kBoolErr: case kFormula: case kRK: case kMulRK:
      case kRString: case kLabelSST: {
        // Cell records bypass GlobalRecord, and a LABELSST cell needs the strings parsed before it
        // is decoded.
        if (c.inSST) EndSharedStrings();
        const int decoded = DecodeCell(c.code, id, body, length, row, column);
        if (decoded != kNoCell) return kind = decoded;
        break;
      }
      default:
        GlobalRecord(c.code, id, body, length);
    }
  }
  // Also covers a stream that stops without an EOF record, so later calls report the end without
  // reading.
  c.ended = true;
  return kind = kReadEndOfData;
}
