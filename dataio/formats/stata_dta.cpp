/*
 * Turns a Stata data file into a stream of cells, the variable names first and then the
 * observations row by row. Open fills content_ from the binary or the tagged header, both brought
 * to the same type codes, and leaves the unit at the first data byte. NextCell carries on from
 * there, taking one record at a time and decoding its fields in place, so Open must come first and
 * nothing may move bytes_ in between. The display formats found in the header decide whether a
 * number goes out as a date text or as a real.
 */
#include "dataio/formats/stata_dta.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

#include "core/calendar/day_numbers.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/shared_text.h"

namespace {

// The failure text of error 1819.
constexpr const char* kStataFile = "Stata .dta";

// The text of a fixed-width field: up to its first NUL.
std::string FieldText(const unsigned char* p, std::size_t width) {
  const char* text = reinterpret_cast<const char*>(p);
  // A text that fills its field has no NUL after it, so the search must stop at the width.
  return std::string(text, strnlen(text, width));
}

// Binary type codes (from release 113) as the tagged layout codes them.
int TaggedTypeOfBinary(int code) {
  // String codes 1 to 244 are their own length in both layouts and pass unchanged. An unknown code
  // gives 0, on which ReadHeader rejects the file.
  switch (code) {
    case 251: return kStataByte;
    case 252: return kStataInt;
    case 253: return kStataLong;
    case 254: return kStataFloat;
    case 255: return kStataDouble;
    default: return code >= 1 && code <= 244 ? code : 0;
  }
}

// Type letters of releases before 113.
int TaggedTypeOfLetter(int code) {
  switch (code) {
    case 'b': return kStataByte;
    case 'i': return kStataInt;
    case 'l': return kStataLong;
    case 'f': return kStataFloat;
    case 'd': return kStataDouble;
    // A string of n characters is coded 127 + n, so 137 gives 10. The letters above are all below
    // 128 and cannot be mistaken for a length.
    default: return code > 127 ? code - 127 : 0;
  }
}

// Width in bytes of a value of a type code; 0 for a code that is none.
int StataTypeWidth(int type) {
  switch (type) {
    case kStataByte: return 1;
    case kStataInt: return 2;
    case kStataLong: return 4;
    case kStataFloat: return 4;
    case kStataDouble: return 8;
    case kStataStrL: return 8;
    default: return type >= 1 && type <= 2045 ? type : 0;
  }
}

}  // namespace

StataDates StataDatesOfFormat(std::string_view format) {
  // %t, then the unit letter; a minus sign after the % aligns left.
  if (!format.starts_with('%')) return kStataNoDate;
  // "%td" and "%-td" both leave "td" here, so the tests below need not know about the alignment
  // sign.
  format.remove_prefix(format.starts_with("%-") ? 2 : 1);
  if (format.size() < 2 || format[0] != 't') return kStataNoDate;
  // What follows the unit letter does not matter: "%tdDD/NN/CCYY" counts days just as "%td" does.
  // Other units, such as the c of "%tc", leave the values plain numbers.
  switch (format[1]) {
    case 'd': return kStataDays;
    case 'm': return kStataMonths;
    case 'q': return kStataQuarters;
    case 'y': return kStataYears;
    default: return kStataNoDate;
  }
}

// The negated comparison also turns away NaN, and the bound keeps the conversions to integers in
// range. The text is assigned only on success, so it keeps its old content when the result is
// false.
bool StataDateText(StataDates dates, double value, std::string& text) {
  // Every count of the years 100 to 9999 lies well inside this bound.
  if (!(std::fabs(value) < 1e7)) return false;
  const auto n = static_cast<long long>(std::floor(value));
  // Plain division rounds towards zero and would put counts before 1960 in the wrong year. Month
  // -1 gives floorDivide(-1, 12) = -1, hence year 1959 and month -1 + 12 + 1 = 12.
  const auto floorDivide = [](long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  int year = 0;
  char buffer[32];
  switch (dates) {
    case kStataDays: {
      const YearMonthDay day = DayNumberToDate(static_cast<std::int32_t>(DateToDayNumber(1960, 1, 1) + n));
      year = day.year;
      std::snprintf(buffer, sizeof buffer, "'%04d:%02d:%02d'", day.year, day.month, day.day);
      break;
    }
    case kStataMonths:
      year = static_cast<int>(1960 + floorDivide(n, 12));
      std::snprintf(buffer, sizeof buffer, "'%04d:%02d'", year, static_cast<int>(n - (year - 1960) * 12LL + 1));
      break;
    case kStataQuarters:
      year = static_cast<int>(1960 + floorDivide(n, 4));
      // Quarter 5 lies in 1960 + 5 / 4 = 1961 and is number 5 - 4 + 1 = 2 there, giving '1961Q2'.
      std::snprintf(buffer, sizeof buffer, "'%04dQ%d'", year, static_cast<int>(n - (year - 1960) * 4LL + 1));
      break;
    case kStataYears:
      // A year stands for itself and is not counted from 1960.
      year = static_cast<int>(n);
      std::snprintf(buffer, sizeof buffer, "'%04d'", year);
      break;
    default: return false;
  }
  // The year is known only after the conversion, so the range is tested last; the buffer has room
  // even for the years rejected here.
  if (year < 100 || year > 9999) return false;
  text = buffer;
  return true;
}

bool IsStataMissing(int type, const unsigned char* p, bool swap, int release) {
  // The limits depend on the release: a stored byte of 110 is the number 110 in release 112 but a
  // missing code in release 113, where the codes run from 101 to 127.
  const bool oneCode = release < 113;
  switch (type) {
    case kStataByte: return static_cast<signed char>(p[0]) >= (oneCode ? 127 : 101);
    case kStataInt: return LoadOrdered<std::int16_t>(p, swap) >= (oneCode ? 32767 : 32741);
    case kStataLong: return LoadOrdered<std::int32_t>(p, swap) >= (oneCode ? 2147483647 : 2147483621);
    case kStataFloat: {
      // Compared as a float: 1e38 itself is a missing code.
      const float x = LoadOrdered<float>(p, swap);
      return std::isnan(x) || x >= 1e38f;
    }
    case kStataDouble: {
      const double x = LoadOrdered<double>(p, swap);
      return std::isnan(x) || x >= 1e307;
    }
    default: return false;
  }
}

double DataDTA::NumberOf(int type, const unsigned char* p) const {
  const bool swap = content_.swap;
  // This test must come before the load, since a missing code is an ordinary bit pattern that
  // would otherwise come out as a large number. The default branch below is the double; NextCell
  // deals with strings and strL before it calls this method.
  if (IsStataMissing(type, p, swap, content_.release)) return NAValue;
  switch (type) {
    case kStataByte: return static_cast<signed char>(p[0]);
    case kStataInt: return LoadOrdered<std::int16_t>(p, swap);
    case kStataLong: return LoadOrdered<std::int32_t>(p, swap);
    case kStataFloat: return LoadOrdered<float>(p, swap);
    default: return LoadOrdered<double>(p, swap);
  }
}

int DataDTA::Open() {
  // The header readers append to the vectors, so a second Open needs an empty CONTENT to start
  // from.
  content_ = CONTENT();
  if (!ReadHeader()) {
    if (unit) unit->Close();
    RaiseError(1819, kStataFile);
  }
  const CONTENT& c = content_;
  // Row 0 holds the names, hence one row more than observations. ReadHeader has kept the count
  // below the largest int, so the addition cannot overflow.
  rows = static_cast<int>(c.observations) + 1;
  columns = static_cast<int>(c.variables);
  labelMode = 1;
  organization = kOrganizeColumns;
  topRow = 0;
  optionFlags = 1;
  hasDateColumn = false;
  dateOrderSet = false;
  // Strings are labels whatever they hold: the file says which values are
  // numbers.
  cellsClassified = true;
  return 1;
}

int DataDTA::ExpectedRows() { return static_cast<int>(content_.observations) + 1; }

bool DataDTA::ReadHeader() {
  if (!bytes_.Attach(unit)) return false;
  char start[11];
  // A file that is too short for the marker, or starts otherwise, is read again from byte 0 as the
  // binary layout.
  if (bytes_.Read(start, sizeof start) && std::memcmp(start, "<stata_dta>", sizeof start) == 0) {
    content_.tagged = true;
    if (!ReadTaggedHeader()) return false;
  } else {
    if (!bytes_.Seek(0) || !ReadBinaryHeader()) return false;
  }
  CONTENT& c = content_;
  if (c.variables > std::numeric_limits<int>::max() - 1 || c.observations < 0 ||
      c.observations > std::numeric_limits<int>::max() - 1)
    return false;
  c.recordBytes = 0;
  for (const int type : c.types) {
    const int width = StataTypeWidth(type);
    if (width == 0) return false;
    c.recordBytes += width;
  }
  // The observations the header announces must lie within the file.
  if (!bytes_.Seek(c.dataOffset)) return false;
  // Dividing avoids a product that could overflow: with records of 20 bytes and 110 bytes left, at
  // most 5 observations are accepted. Without variables recordBytes is 0 and the division must not
  // be reached.
  if (c.recordBytes > 0 && c.observations > bytes_.Left() / c.recordBytes) return false;
  return true;
}

bool DataDTA::ReadBinaryHeader() {
  CONTENT& c = content_;
  // These ten bytes hold the release at 0, the byte order at 1, K in two bytes at 4 and N in four
  // bytes at 6. The swap flag has to be set before either count is loaded.
  const unsigned char* p = bytes_.Take(10);
  if (!p) return false;
  c.release = p[0];
  // 2 is little-endian; Stata writes 1 for big-endian.
  c.swap = p[1] == 2 ? kSwapLittleEndian : !kSwapLittleEndian;
  c.variables = LoadOrdered<std::uint16_t>(p + 4, c.swap);
  c.observations = LoadOrdered<std::uint32_t>(p + 6, c.swap);
  const int release = c.release;
  const std::int64_t k = c.variables;
  const std::int64_t nameBytes = release < 110 ? 9 : 33;
  // Together with the ten bytes taken, the type list starts at byte 60 before release 108 and at
  // byte 109 from then on.
  if (!bytes_.Skip(release < 108 ? 50 : 99)) return false;
  if (k > bytes_.Left()) return false;
  const unsigned char* types = bytes_.Take(static_cast<std::size_t>(k));
  if (!types) return false;
  for (std::int64_t i = 0; i < k; ++i)
    c.types.push_back(release < 113 ? TaggedTypeOfLetter(types[i]) : TaggedTypeOfBinary(types[i]));
  const unsigned char* names = bytes_.Take(static_cast<std::size_t>(k * nameBytes));
  if (!names) return false;
  for (std::int64_t i = 0; i < k; ++i) c.names.push_back(FieldText(names + i * nameBytes, nameBytes));
  // Sort list; display formats; value-label names and variable labels.
  const std::int64_t formatBytes = release < 114 ? 12 : 49;
  const std::int64_t labelBytes = release < 108 ? 32 : 81;
  // The sort list has a two-byte entry per variable and one more to end it, 8 bytes for three
  // variables.
  if (!bytes_.Skip((k + 1) * 2)) return false;
  const unsigned char* formats = bytes_.Take(static_cast<std::size_t>(k * formatBytes));
  if (!formats) return false;
  ReadFormats(formats, formatBytes);
  // Value-label names are as wide as variable names, so release 114 has 33 + 81 = 114 bytes per
  // variable to skip here.
  if (!bytes_.Skip(k * (nameBytes + labelBytes))) return false;
  // Expansion fields, up to one of length 0.
  const std::size_t lengthBytes = release < 110 ? 2 : 4;
  // A field is a type byte, a length and that many bytes of content. The data begin right after
  // the closing field, so the position on leaving the loop is the data offset.
  for (;;) {
    const unsigned char* field = bytes_.Take(1 + lengthBytes);
    if (!field) return false;
    const std::int64_t length = lengthBytes == 2 ? LoadOrdered<std::uint16_t>(field + 1, c.swap)
                                                 : LoadOrdered<std::uint32_t>(field + 1, c.swap);
    if (length == 0) break;
    if (!bytes_.Skip(length)) return false;
  }
  c.dataOffset = bytes_.Position();
  return true;
}

namespace {

// The tagged layout's reading steps over UnitBytes.
class TagReader {
 public:
  // The swap flag is held by reference because the byte order is read through this same object:
  // numbers read after <byteorder> must follow the new setting.
  TagReader(UnitBytes& bytes, bool& swap) : bytes_(bytes), swap_(swap) {}

  // The exact text next in the file.
  bool Expect(std::string_view text) {
    // A mismatch does not step back. Callers must give up or seek to a known offset afterwards.
    const unsigned char* p = bytes_.Take(text.size());
    return p && std::memcmp(p, text.data(), text.size()) == 0;
  }
  // "<name>": the name; empty when no tag follows.
  std::string OpenTag() {
    std::string name;
    if (!Expect("<")) return name;
    // The limit ends the search in a file without a '>': a name may have 31 characters, as the
    // 32nd byte read must close the tag.
    for (int i = 0; i < 32; ++i) {
      const unsigned char* p = bytes_.Take(1);
      if (!p) return std::string();
      if (*p == '>') return name;
      name += static_cast<char>(*p);
    }
    return std::string();
  }
  bool CloseTag(const std::string& name) { return Expect("</" + name + ">"); }
  // An unsigned number of `width` bytes in the file's order.
  bool Number(std::size_t width, std::int64_t& out) {
    const unsigned char* p = bytes_.Take(width);
    if (!p) return false;
    switch (width) {
      case 1: out = p[0]; break;
      case 2: out = LoadOrdered<std::uint16_t>(p, swap_); break;
      case 4: out = LoadOrdered<std::uint32_t>(p, swap_); break;
      default: {
        const std::uint64_t x = LoadOrdered<std::uint64_t>(p, swap_);
        // The counts and offsets are kept signed, so a value above the largest signed one is
        // refused instead of turning negative.
        if (x > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(x);
      }
    }
    return true;
  }
  // Text up to the next '<' (at most `most` characters).
  bool TextBefore(std::size_t most, std::string& out) {
    out.clear();
    // One character more than `most` is read, so that a text of exactly that length still finds
    // its '<'. The '<' is then given back for CloseTag.
    for (std::size_t i = 0; i <= most; ++i) {
      const unsigned char* p = bytes_.Take(1);
      if (!p) return false;
      if (*p == '<') return bytes_.Seek(bytes_.Position() - 1);
      out += static_cast<char>(*p);
    }
    return false;
  }

 private:
  UnitBytes& bytes_;
  bool& swap_;
};

}  // namespace

bool DataDTA::ReadTaggedHeader() {
  CONTENT& c = content_;
  TagReader tags(bytes_, c.swap);
  // These values hold until the header says otherwise. The widths of K, N and the label length
  // depend on the release, so <release> and <byteorder> have to precede them in the file.
  c.release = 117;
  c.swap = kSwapLittleEndian;
  if (!tags.Expect("<header>")) return false;
  for (;;) {
    const std::string tag = tags.OpenTag();
    std::int64_t n = 0;
    // OpenTag reads "</header>" as a tag named "/header", which ends the loop without a CloseTag.
    if (tag == "/header") break;
    if (tag == "release") {
      std::string text;
      // With at most 8 digits and nothing but digits, std::stoi can neither throw nor overflow.
      if (!tags.TextBefore(8, text) || text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
      c.release = std::stoi(text);
    } else if (tag == "byteorder") {
      std::string text;
      if (!tags.TextBefore(8, text)) return false;
      c.swap = text == "LSF" ? kSwapLittleEndian : !kSwapLittleEndian;
    } else if (tag == "K") {
      // 32 bits in release 119, which allows more variables.
      if (!tags.Number(c.release >= 119 ? 4 : 2, c.variables)) return false;
    } else if (tag == "N") {
      if (!tags.Number(c.release >= 118 ? 8 : 4, c.observations)) return false;
    } else if (tag == "label") {
      if (!tags.Number(c.release >= 118 ? 2 : 1, n) || !bytes_.Skip(n)) return false;
    } else if (tag == "timestamp") {
      if (!tags.Number(1, n) || !bytes_.Skip(n)) return false;
    } else {
      return false;
    }
    if (!tags.CloseTag(tag)) return false;
  }
  std::int64_t map[14];
  if (!tags.Expect("<map>")) return false;
  for (std::int64_t& offset : map)
    if (!tags.Number(8, offset)) return false;
  if (!tags.CloseTag("map")) return false;

  const std::int64_t k = c.variables;
  if (!tags.Expect("<variable_types>") || 2 * k > bytes_.Left()) return false;
  const unsigned char* types = bytes_.Take(static_cast<std::size_t>(2 * k));
  if (!types) return false;
  for (std::int64_t i = 0; i < k; ++i) {
    const int code = LoadOrdered<std::uint16_t>(types + 2 * i, c.swap);
    // A code without a width becomes 0, and ReadHeader then rejects the file.
    c.types.push_back(StataTypeWidth(code) ? code : 0);
  }
  if (!tags.CloseTag("variable_types")) return false;

  const std::int64_t nameBytes = c.release >= 118 ? 129 : 33;
  if (!tags.Expect("<varnames>") || k * nameBytes > bytes_.Left()) return false;
  const unsigned char* names = bytes_.Take(static_cast<std::size_t>(k * nameBytes));
  if (!names) return false;
  for (std::int64_t i = 0; i < k; ++i) c.names.push_back(FieldText(names + i * nameBytes, nameBytes));
  if (!tags.CloseTag("varnames")) return false;

  // The sixth offset of the map is the display formats'. A section out of
  // its place leaves every variable without dates.
  const std::int64_t formatBytes = c.release >= 118 ? 57 : 49;
  // Failure here is not an error: c.dates stays empty, which NextCell allows for, and the seek to
  // the data below does not depend on where this attempt stopped.
  if (bytes_.Seek(map[5]) && tags.Expect("<formats>") && k * formatBytes <= bytes_.Left())
    if (const unsigned char* formats = bytes_.Take(static_cast<std::size_t>(k * formatBytes)))
      ReadFormats(formats, formatBytes);

  // The tenth offset of the map is the data's.
  if (!bytes_.Seek(map[9]) || !tags.Expect("<data>")) return false;
  c.dataOffset = bytes_.Position();
  return true;
}

void DataDTA::ReadFormats(const unsigned char* p, std::int64_t width) {
  CONTENT& c = content_;
  c.dates.assign(static_cast<std::size_t>(c.variables), kStataNoDate);
  for (std::int64_t i = 0; i < c.variables; ++i)
    c.dates[static_cast<std::size_t>(i)] = StataDatesOfFormat(FieldText(p + i * width, static_cast<std::size_t>(width)));
}

int DataDTA::NextCell(int& kind, int& row, int& column) {
  CONTENT& c = content_;
  // The step to the next row is made on the call after its last cell. With K = 2 and N = 1 the
  // cells are (0,0), (0,1), (1,0), (1,1), and the fifth call moves to row 2 and reports the end,
  // as do later calls.
  if (c.column >= c.variables) {
    ++c.row;
    c.column = 0;
  }
  if (c.variables == 0 || c.row > c.observations) return kind = kReadEndOfData;
  row = static_cast<int>(c.row);
  column = static_cast<int>(c.column);
  const int type = c.types[static_cast<std::size_t>(c.column)];
  if (c.row == 0) {
    // Names come from the header in memory, so the unit still stands at the data when row 1
    // begins.
    SetSharedText(c.names[static_cast<std::size_t>(c.column++)]);
    return kind = kReadLabel;
  }
  if (c.column == 0) {
    // The whole record is taken at its first column, and the later columns read from this pointer.
    // Nothing else may be taken from bytes_ until the row is done.
    c.record = bytes_.Take(static_cast<std::size_t>(c.recordBytes));
    c.fieldAt = 0;
    // Open checked that the data lie within the file; the file changed.
    if (!c.record) {
      if (unit) unit->Close();
      RaiseError(1819, kStataFile);
    }
  }
  const unsigned char* p = c.record + c.fieldAt;
  const int width = StataTypeWidth(type);
  // The offset moves on before the type is looked at, so strL and string fields, which return
  // early, are stepped over too.
  c.fieldAt += width;
  ++c.column;
  if (type == kStataStrL) {
    SharedText()[0] = '\0';
    return kind = kReadLabel;
  }
  if (type <= 2045) {
    // A string longer than the shared text is cut there.
    const char* text = reinterpret_cast<const char*>(p);
    SetSharedText(std::string_view(text, strnlen(text, static_cast<std::size_t>(width))));
    return kind = kReadLabel;
  }
  value = NumberOf(type, p);
  const auto variable = static_cast<std::size_t>(column);
  std::string date;
  // A missing value, or one outside the years StataDateText accepts, goes out as a real. A 0 under
  // "%td" becomes '1960:01:01', and its kind is then set by CellKind.
  if (variable < c.dates.size() && c.dates[variable] != kStataNoDate && !IsNA(value) &&
      StataDateText(c.dates[variable], value, date)) {
    SetSharedText(date);
    CellKind(kind);
    return kind;
  }
  return kind = kReadReal;
}
