/*
 * Reads the matrices of a MATLAB file into a table of cells. Open tells the two file versions
 * apart and fills two lists in step, the matrix places in content_ and the inherited sheets;
 * SelectSheet then puts the shared stream at the first value of one matrix. From there values are
 * drawn strictly in file order, column by column, singly through NextCell or in bulk through
 * LoadCells, so both depend on a matrix having been selected and on nothing else moving the
 * stream. With one series from each matrix, NextCell selects the following matrix itself. Content
 * that cannot be read ends in Refuse, which does not return.
 */
#include "dataio/formats/matlab_file.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "dataio/data_target.h"
#include "dataio/read_cell_table.h"
#include "dataio/shared_text.h"

namespace {

constexpr const char* kMatlabFile = "Supported Matlab format";

// deflate never shrinks data more than about 1032 times: an element that
// claims more than this of its stream is damaged, and is not read into
// memory by its claim.
constexpr std::int64_t kMostInflation = 1100;

// Version-4 precision digits as version-5 element types.
constexpr std::uint32_t kVersion4Types[6] = {kMatDouble, kMatSingle, kMatInt32, kMatInt16, kMatUInt16, kMatUInt8};

// Turns every NaN, whatever its bits, into the program's own missing value; infinities pass
// through unchanged.
double Real(double x) { return std::isnan(x) ? NAValue : x; }

}  // namespace

// The content exists from the start, so the size queries can be asked before Open and answer 0.
DataMatlab::DataMatlab() : content_(std::make_unique<CONTENT>()) {}

DataMatlab::~DataMatlab() = default;

// Callers go on to use a pointer right after testing it, without a return of their own, so this
// must never come back to them.
void DataMatlab::Refuse() {
  if (unit) unit->Close();
  RaiseError(1819, kMatlabFile);
}

// A refused choice leaves the former one in force. Open derives labelMode and the first step of
// NextCell from the choice, so it has to be made before the file is opened.
int DataMatlab::SetOrganization(int choice) {
  if (!IsOrganizationAllowed(choice)) return 0;
  perMatrix_ = choice == 1;
  return 1;
}

int DataMatlab::GetOrganizationLabel(int index, std::string& text) const {
  if (index == 0) text = "Multiple Series from Single Matrix";
  else if (index == 1) text = "Single Series from Each Matrix";
  else return 0;
  return 1;
}

void DataMatlab::GetSheetSize(int& rowCount, int& columnCount) {
  rowCount = static_cast<int>(content_->rows);
  columnCount = static_cast<int>(content_->columns);
}

int DataMatlab::Open() {
  // A reopened file starts with fresh content, which also ends an inflation still under way. The
  // sheets live outside it and are cleared with it, because one index serves both lists.
  content_ = std::make_unique<CONTENT>();
  CONTENT& c = *content_;
  sheets.clear();
  const unsigned char* start = bytes_.Attach(unit) ? bytes_.Take(4) : nullptr;
  if (!start) Refuse();
  // The first four bytes decide: a version-5 file opens with text, while a version-4 file opens
  // with a binary number below 2000, which can never spell these letters.
  const bool ok = std::memcmp(start, "MATL", 4) == 0 ? OpenVersion5() : OpenVersion4(start);
  if (!ok) Refuse();

  if (!selectByName)
    for (const Skipped& variable : c.skipped) ReportWarning(1867, variable.name, variable.kind);
  int index = 0;
  if (!perMatrix_ && !selectByName) {
    if (sheets.empty()) Refuse();
    // The first matrix; later reads name it.
    SetSheetName(sheets.front().name.c_str());
  } else {
    // With one series from each matrix the index found here serves only as a check that there is
    // something to read, since NextCell begins again at matrix 0.
    index = FindSheet();
    if (index < 0) {
      if (selectByName) PrintOutput("Can't find matrix %s\n", sheetName);
      Refuse();
    }
  }
  if (!SelectSheet(index)) Refuse();
  if (perMatrix_) {
    // The name cells form row 0. NoteComplex is left to NextCell here, which calls it for each
    // matrix as its turn comes.
    labelMode = 1;
    c.atName = true;
    c.nextMatrix = 0;
  } else {
    labelMode = 0;
    NoteComplex();
  }
  rows = static_cast<int>(c.rows);
  columns = static_cast<int>(c.columns);
  dateOrderSet = false;
  optionFlags = 35;
  cellsClassified = true;
  return 1;
}

// Takes over after Open has read the first four bytes, and lists just one matrix, whose values
// start right behind its name.
bool DataMatlab::OpenVersion4(const unsigned char* mopt) {
  CONTENT& c = *content_;
  c.version = 4;
  // The head is in the file's byte order, which its thousands digit
  // names: 0 little-endian, 1 big-endian.
  const std::int32_t little = LoadOrdered<std::int32_t>(mopt, kSwapLittleEndian);
  // Both readings are tried, and only one can fit. A big-endian 1000 is stored as 00 00 03 E8;
  // read as little-endian it is negative, so the first test fails and the second accepts it.
  const std::int32_t big = LoadOrdered<std::int32_t>(mopt, !kSwapLittleEndian);
  std::int32_t type = 0;
  if (little >= 0 && little < 1000) {
    c.swap = kSwapLittleEndian;
    type = little;
  } else if (big >= 1000 && big < 2000) {
    c.swap = !kSwapLittleEndian;
    type = big;
  } else {
    return false;
  }
  // Digits: byte order, 0, precision, 0 numeric or 1 text (char codes).
  const int precision = type / 10 % 10;
  // For 1050 the hundreds digit is 0, the precision 5 (unsigned bytes) and the last digit 0, so it
  // passes. The bound on the precision also keeps the index into kVersion4Types within its six
  // entries.
  if (type / 100 % 10 != 0 || precision > 5 || type % 10 > 1) return false;
  const unsigned char* head = bytes_.Take(16);
  if (!head) return false;
  const std::int32_t rowCount = LoadOrdered<std::int32_t>(head, c.swap);
  const std::int32_t columnCount = LoadOrdered<std::int32_t>(head + 4, c.swap);
  const std::int32_t imaginary = LoadOrdered<std::int32_t>(head + 8, c.swap);
  const std::int32_t nameBytes = LoadOrdered<std::int32_t>(head + 12, c.swap);
  if (rowCount < 0 || columnCount < 0 || nameBytes < 1 || nameBytes > bytes_.Left()) return false;
  const unsigned char* name = bytes_.Take(static_cast<std::size_t>(nameBytes));
  if (!name) return false;
  const std::size_t nameLength = strnlen(reinterpret_cast<const char*>(name), static_cast<std::size_t>(nameBytes));
  c.elementType = kVersion4Types[precision];
  const int width = MatValueBytes(c.elementType);
  // Dividing instead of multiplying keeps huge dimensions from overflowing. With 1000 bytes left,
  // doubles and 3 columns, 1000 / 8 / 3 allows 41 rows; 42 would need 1008 bytes.
  if (columnCount != 0 && rowCount > bytes_.Left() / width / columnCount) return false;
  MatrixPlace place;
  place.start = bytes_.Position();
  // The range covers the real values only, so an imaginary part stored after them is never
  // reached.
  place.end = place.start + static_cast<std::int64_t>(rowCount) * columnCount * width;
  place.complex = imaginary != 0;
  c.places.push_back(place);
  SheetEntry sheet;
  sheet.name.assign(reinterpret_cast<const char*>(name), std::min<std::size_t>(nameLength, 63));
  sheet.rows = rowCount;
  sheet.columns = columnCount;
  sheets.push_back(sheet);
  return true;
}

bool DataMatlab::OpenVersion5() {
  CONTENT& c = *content_;
  c.version = 5;
  // Open has taken bytes 0 to 3 already, so these complete the 128-byte header and file byte 126
  // is head[122].
  const unsigned char* head = bytes_.Take(124);
  if (!head) return false;
  // Bytes 126-127: "IM" as a little-endian writer leaves them, "MI" from a
  // big-endian one.
  if (head[122] == 'I' && head[123] == 'M') c.swap = kSwapLittleEndian;
  else if (head[122] == 'M' && head[123] == 'I') c.swap = !kSwapLittleEndian;
  else return false;
  const std::int64_t size = bytes_.Size();
  std::int64_t at = 128;
  // Each element advances at least its 8-byte tag.
  while (size - at >= 8) {
    unsigned char tag[8];
    // ListMatrix moves the position of the same file reader, so each round seeks to its tag
    // afresh.
    if (!bytes_.Seek(at) || !bytes_.Read(tag, sizeof tag)) return false;
    const std::uint32_t first = LoadOrdered<std::uint32_t>(tag, c.swap);
    // An element in the small form has its data inside the tag and is stepped over by these 8
    // bytes alone.
    std::int64_t next = at + 8;
    if ((first >> 16) == 0) {
      const std::int64_t count = LoadOrdered<std::uint32_t>(tag + 4, c.swap);
      const std::int64_t end = at + 8 + count;
      if (end > size) return false;
      if (first == kMatMatrix || first == kMatCompressed) {
        if (!ListMatrix(at, end, first == kMatCompressed)) return false;
      }
      // Compressed elements are not padded; others are, though the file
      // may end before the padding.
      next = first == kMatCompressed ? end : std::min(size, at + 8 + (count + 7) / 8 * 8);
    }
    at = next;
  }
  return true;
}

// False means damage, while true with `readable` false means a sound element that holds no numbers
// to read. On full success the stream stands at the first real value, or behind the tag when the
// small form holds the values.
bool DataMatlab::OpenMatrix(const MatrixPlace& place, MatMatrixHead& head, bool& readable) {
  CONTENT& c = *content_;
  MatElementStream& in = c.stream;
  readable = false;
  MatTag tag;
  if (place.compressed) {
    // The outer tag's 8 bytes are not part of the zlib stream; the matrix tag is the first thing
    // inflated from it. A plain element is opened at its own tag instead.
    if (!in.OpenCompressed(bytes_, place.start + 8, place.end) || !ReadMatTag(in, c.swap, tag)) return false;
    if (tag.isSmall || tag.type != kMatMatrix) return true;
    // A stored range of 100 bytes may claim at most 1100 * 100 + 4096 = 114096 bytes; the constant
    // leaves room for very short streams.
    if (static_cast<std::int64_t>(tag.bytes) > kMostInflation * (place.end - place.start) + 4096) return false;
    // The limit counts from what has been consumed, so it must be set after the tag is read to
    // cover exactly the matrix's content.
    in.Limit(tag.bytes);
  } else {
    if (!in.OpenPlain(bytes_, place.start, place.end) || !ReadMatTag(in, c.swap, tag)) return false;
    if (static_cast<std::int64_t>(tag.bytes) > in.Left()) return false;
    in.Limit(tag.bytes);
  }
  return ReadMatMatrixHead(in, c.swap, head, readable);
}

// Damage in one matrix makes the whole file refused, whereas a variable of another kind is merely
// noted for Open's warning.
bool DataMatlab::ListMatrix(std::int64_t start, std::int64_t end, bool compressed) {
  MatrixPlace place;
  place.start = start;
  place.end = end;
  place.compressed = compressed;
  MatMatrixHead head;
  bool readable = false;
  if (!OpenMatrix(place, head, readable)) return false;
  if (!readable) {
    content_->skipped.push_back({head.name, MatUnreadKind(head)});
    return true;
  }
  place.complex = head.complex;
  // The place and the sheet are added together, and only for readable matrices, so that an index
  // into one list is valid for the other.
  content_->places.push_back(place);
  SheetEntry sheet;
  sheet.name = head.name;
  sheet.rows = static_cast<int>(head.rows);
  sheet.columns = static_cast<int>(head.columns);
  sheets.push_back(sheet);
  return true;
}

// An index outside the list returns 0, which NextCell takes as the end of the data; a matrix that
// can no longer be read does not return at all.
int DataMatlab::SelectSheet(int index) {
  CONTENT& c = *content_;
  if (index < 0 || index >= static_cast<int>(c.places.size())) return 0;
  const MatrixPlace& place = c.places[static_cast<std::size_t>(index)];
  if (c.version == 4) {
    if (!c.stream.OpenPlain(bytes_, place.start, place.end)) Refuse();
    c.real = MatTag();
    c.real.type = c.elementType;
    // The count is capped to fit the tag's 32 bits. That loses nothing, because outside the small
    // form reading is bounded by the stream's range and not by this count.
    c.real.bytes = static_cast<std::uint32_t>(std::min<std::int64_t>(place.end - place.start, 0xFFFFFFFF));
    c.rows = sheets[static_cast<std::size_t>(index)].rows;
    c.columns = sheets[static_cast<std::size_t>(index)].columns;
    c.name = sheets[static_cast<std::size_t>(index)].name;
  } else {
    MatMatrixHead head;
    bool readable = false;
    // The file was read through once: it changed since.
    if (!OpenMatrix(place, head, readable) || !readable) Refuse();
    c.real = head.real;
    c.elementType = head.real.type;
    c.rows = head.rows;
    c.columns = head.columns;
    c.name = head.name;
    // A 2x3x4 array arrives here as 2 rows and 12 columns, and the warning tells the user of that
    // flattening.
    if (!head.shape.empty())
      ReportWarning(3464, head.name, head.shape, static_cast<long>(head.rows), static_cast<long>(head.columns));
  }
  c.complex = place.complex;
  // Selecting the same matrix again therefore starts over at its first value.
  c.smallAt = 0;
  c.row = c.column = 0;
  return 1;
}

void DataMatlab::NoteComplex() const {
  if (content_->complex) ReportWarning(1868, content_->name);
}

// Advances the stream, or smallAt when the values sit in the tag itself. Two 16-bit values in the
// small form are taken at offsets 0 and 2; a third would need 4 + 2 > 4 bytes and is refused.
int DataMatlab::NextValue() {
  CONTENT& c = *content_;
  const int width = MatValueBytes(c.elementType);
  const unsigned char* p = nullptr;
  if (c.real.isSmall) {
    if (c.smallAt + width > c.real.bytes) Refuse();
    p = c.real.small + c.smallAt;
    c.smallAt += width;
  } else {
    p = c.stream.Take(static_cast<std::size_t>(width));
    if (!p) Refuse();
  }
  const bool swap = c.swap;
  switch (c.elementType) {
    case kMatInt8: value = static_cast<signed char>(p[0]); return kReadInteger;
    case kMatUInt8: value = p[0]; return kReadInteger;
    case kMatInt16: value = LoadOrdered<std::int16_t>(p, swap); return kReadInteger;
    case kMatUInt16: value = LoadOrdered<std::uint16_t>(p, swap); return kReadInteger;
    case kMatInt32: value = LoadOrdered<std::int32_t>(p, swap); return kReadInteger;
    // Reported as real because the upper half of the range, up to 4294967295, does not fit a
    // signed 32-bit integer.
    case kMatUInt32: value = LoadOrdered<std::uint32_t>(p, swap); return kReadReal;
    case kMatSingle: value = Real(LoadOrdered<float>(p, swap)); return kReadReal;
    default: value = Real(LoadOrdered<double>(p, swap)); return kReadReal;
  }
}

// Gives the same numbers as n calls of NextValue but drops their kinds, and it neither moves the
// row and column counters nor, outside the small form, touches `value`.
void DataMatlab::NextValues(double* out, std::size_t n) {
  CONTENT& c = *content_;
  const std::size_t width = static_cast<std::size_t>(MatValueBytes(c.elementType));
  if (c.real.isSmall) {
    for (std::size_t i = 0; i < n; ++i) {
      NextValue();
      out[i] = value;
    }
    return;
  }
  const bool swap = c.swap;
  while (n > 0) {
    // One Take gives at most kMaxTake bytes, which is 32768 doubles: 100000 of them come in three
    // full steps and one of 1696. Each piece is converted before the next Take, which invalidates
    // the pointer.
    const std::size_t step = std::min(n, MatElementStream::kMaxTake / width);
    const unsigned char* p = c.stream.Take(step * width);
    if (!p) Refuse();
    switch (c.elementType) {
      case kMatInt8:
        for (std::size_t i = 0; i < step; ++i) out[i] = static_cast<signed char>(p[i]);
        break;
      case kMatUInt8:
        for (std::size_t i = 0; i < step; ++i) out[i] = p[i];
        break;
      case kMatInt16:
        for (std::size_t i = 0; i < step; ++i) out[i] = LoadOrdered<std::int16_t>(p + 2 * i, swap);
        break;
      case kMatUInt16:
        for (std::size_t i = 0; i < step; ++i) out[i] = LoadOrdered<std::uint16_t>(p + 2 * i, swap);
        break;
      case kMatInt32:
        for (std::size_t i = 0; i < step; ++i) out[i] = LoadOrdered<std::int32_t>(p + 4 * i, swap);
        break;
      case kMatUInt32:
        for (std::size_t i = 0; i < step; ++i) out[i] = LoadOrdered<std::uint32_t>(p + 4 * i, swap);
        break;
      case kMatSingle:
        for (std::size_t i = 0; i < step; ++i) out[i] = Real(LoadOrdered<float>(p + 4 * i, swap));
        break;
      default:
        for (std::size_t i = 0; i < step; ++i) out[i] = Real(LoadOrdered<double>(p + 8 * i, swap));
    }
    out += step;
    n -= step;
  }
}

// Matrices read as one series each may differ in length, so no single count is given for them.
int DataMatlab::ExpectedRows() { return perMatrix_ ? 0 : static_cast<int>(content_->rows); }

void DataMatlab::LoadCells() {
  CONTENT& c = *content_;
  // Columns read by position have no names to give the series: a read of
  // every series needs them listed.
  if (!perMatrix_ && loadingFor_ && loadingFor_->RequestedSeriesCount() < 0) RaiseError(1850, FormatKeyword());
  // Name cells and empty matrices go through the inherited loader.
  if (perMatrix_ || c.rows == 0 || c.columns == 0) return ETableRead::LoadCells();
  // The values lie column by column, as the cell table keeps them.
  ReadCellTable::Block block;
  const auto n = static_cast<std::size_t>(c.rows);
  for (std::int64_t j = 0; j < c.columns; ++j) {
    ReadCellTable::Values values = ReadCellTable::NewValues(n);
    NextValues(values.get(), n);
    block.PutRealColumn(static_cast<int>(j), std::move(values), static_cast<int>(c.rows));
  }
  // The stream is used up, so a later NextCell has to find the end of the data here and not ask
  // for another value.
  c.column = c.columns;
  cells_.AppendBlock(std::move(block));
  rows = cells_.Rows();
  columns = cells_.Columns();
}

// For several series the counters run down each column and then to the next. For one series from
// each matrix, the third matrix with 3 rows gives its name at row 0, column 2, then values at rows
// 1 to 3 of that column.
int DataMatlab::NextCell(int& kind, int& row, int& column) {
  CONTENT& c = *content_;
  if (!perMatrix_) {
    if (c.rows == 0 || c.column >= c.columns) return kind = kReadEndOfData;
    row = static_cast<int>(c.row);
    column = static_cast<int>(c.column);
    kind = NextValue();
    if (++c.row >= c.rows) {
      c.row = 0;
      ++c.column;
    }
    return kind;
  }
  for (;;) {
    if (c.atName) {
      // atName stays set at the end, so further calls report the end again.
      if (!SelectSheet(c.nextMatrix)) return kind = kReadEndOfData;
      NoteComplex();
      c.atName = false;
      row = 0;
      column = c.nextMatrix;
      SetSharedText(c.name);
      return kind = kReadLabel;
    }
    // The matrix's first column.
    if (c.row < c.rows) {
      row = static_cast<int>(++c.row);
      column = c.nextMatrix;
      return kind = NextValue();
    }
    // Later columns of the matrix are left unread in the stream; selecting the next matrix reopens
    // it elsewhere.
    ++c.nextMatrix;
    c.atName = true;
  }
}
