#include "dataio/formats/delimited_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/app/window_requests.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/name16.h"
#include "core/text/text_encodings.h"
#include "core/text/na_value.h"
#include "dataio/cell_text.h"
#include "dataio/data_target.h"
#include "dataio/format_registry.h"
#include "dataio/memory_text.h"
#include "dataio/shared_text.h"
#include "dataio/table_headings.h"

namespace {

// A field of one plain number, read where it stands: at the start of a
// field split at one separator, and ending at that separator, a line end
// or the end of the text, as the field scan would end it. Its kind and
// value are those ClassifyField gives the field; false leaves the field
// to the scan.
bool TakePlainNumber(MemoryText& in, char separator, int& kind, double& value) {
  const char* p = in.Position();
  const char* end = in.End();
  bool integer = false;
  const char* q = ScanPlainNumber(p, end, value, integer);
  if (!q) return false;
  if (q < end && *q != separator && *q != '\n' && *q != '\r') return false;
  kind = (integer ? kReadInteger : kReadReal) | kReadFromText;
  // The separator goes with the field; a line end stays for the next.
  in.MoveTo(q < end && *q == separator ? q + 1 : q);
  return true;
}

// Rows to make room for in a block: the lines read so far, scaled by the
// bytes still to read, with a little to spare.
int ExpectedRows(int rows, std::size_t readBytes, std::size_t allBytes) {
  if (readBytes == 0) return rows;
  const double expected = static_cast<double>(rows) * static_cast<double>(allBytes) / static_cast<double>(readBytes);
  return static_cast<int>(std::min(expected * 1.02 + 16, 2147483647.0));
}

// Rows of the table's blocks: a column of a block fills one large page,
// unless the table is so wide that the block a read has not yet passed
// would hold much memory.
int TableBlockRows(int columns) {
  constexpr std::size_t kBlockBytes = 16u << 20;
  const std::size_t rows = kBlockBytes / ((sizeof(double) + 1) * static_cast<std::size_t>(std::max(columns, 1)));
  return static_cast<int>(std::clamp<std::size_t>(rows, 4096, ReadCellTable::kLargePageRows));
}

// Line ends in [begin, end), a CR LF pair counting once.
long LineEnds(const char* begin, const char* end) {
  long n = 0;
  for (const char* p = begin; p < end; ++p)
    if (*p == '\n' || (*p == '\r' && (p + 1 >= end || p[1] != '\n'))) ++n;
  return n;
}

// What a loader met besides cells: label cells it left out, texts longer
// than the cell table keeps (how many; the first, its row counted from
// the loader's first line), line ends inside quoted fields, and where it
// stopped at a quote that is missing or stray.
struct ParseNotes {
  char dropped = 0;
  long cutTexts = 0;
  int cutRow = 0, cutColumn = 0;
  // Missing values spelled nan (the first, its row and column).
  long nanTexts = 0;
  int nanRow = 0, nanColumn = 0;
  std::string nanText;
  long lineBreaks = 0;
  // The text ended inside a double-quoted field: the line its record
  // starts on, and the field.
  bool openQuote = false;
  const char* openRecord = nullptr;
  // A field over lines went on after its closing quote.
  bool textAfterQuote = false;
  const char* quoteAt = nullptr;
  // The first field whose apostrophe or caret took in what followed a
  // separator, and that character.
  const char* quoteTookAt = nullptr;
  char quoteTook = 0;
};

// Splits the whole lines in [begin, end) into cells of a block, or of a
// writer of the table's rows; label cells of the columns `drop` marks are
// left out. A quoted field over lines that the text ends in, or that goes
// on after its closing quote, stops the split (the notes say where).
template <class Cells>
void ParseLines(const char* begin, const char* end, FieldSplitting rules, Cells& block, const std::vector<char>* drop,
                ParseNotes& notes) {
  MemoryText in(begin, end);
  std::string field;
  int row = 0, column = 0;
  const char* record = begin;
  // Columns are sized from the length of the first lines, and again as
  // the estimate is passed (no pass that counts lines first).
  int estimateAt = 64;
  for (;;) {
    int kind = 0;
    double value = 0;
    if (rules.only && TakePlainNumber(in, rules.only, kind, value)) {
      block.Put(row, column++, kind, value, std::string_view());
      continue;
    }
    const char* at = in.Position();
    const FieldResult r = ScanField(in, field, rules, true);
    if (r.openQuote || r.textAfterQuote) {
      notes.openQuote = r.openQuote;
      notes.textAfterQuote = r.textAfterQuote;
      notes.openRecord = record;
      notes.quoteAt = at;
      block.SetRows(row);
      return;
    }
    notes.lineBreaks += r.lineBreaks;
    if (r.quoteTookFields && !notes.quoteTookAt) {
      notes.quoteTookAt = at;
      notes.quoteTook = field[0];
    }
    if (!r.read) {
      if (!in.SkipLine()) break;
      ++row;
      column = 0;
      record = in.Position();
      if (row == estimateAt) {
        const int expected = ExpectedRows(row, static_cast<std::size_t>(in.Position() - begin),
                                          static_cast<std::size_t>(end - begin));
        block.ReserveRows(expected);
        estimateAt = std::max(expected, row + 1);
      }
      continue;
    }
    kind = ClassifyFieldText(field, value);
    if (drop && (kind & 0xFF) == kReadLabel && static_cast<std::size_t>(column) < drop->size() &&
        (*drop)[static_cast<std::size_t>(column)]) {
      block.Skip(row, column++);
      notes.dropped = 1;
      continue;
    }
    if ((kind & 0xFF) == kReadMissing && IsNaNSpelling(field) && notes.nanTexts++ == 0) {
      notes.nanRow = row;
      notes.nanColumn = column;
      notes.nanText = field;
    }
    const bool text = CellKeepsText(kind);
    if (text && field.size() > ReadCellTable::kTextBytes && notes.cutTexts++ == 0) {
      notes.cutRow = row;
      notes.cutColumn = column;
    }
    block.Put(row, column++, kind, value, text ? std::string_view(field) : std::string_view());
  }
  // A last line without a line end counts as a line.
  const int lines = row + (end > begin && end[-1] != '\n' && end[-1] != '\r' ? 1 : 0);
  block.SetRows(lines);
}

// Calls `label`(index, series name of the label or null) for each field
// of the first record (the label row, however many lines its quoted
// fields run over), as the cell table keeps it.
template <class Label>
void ForEachFirstRecordLabel(const char* begin, const char* end, FieldSplitting rules, Label label) {
  MemoryText in(begin, end);
  std::string field;
  for (std::size_t i = 0;; ++i) {
    const FieldResult r = ScanField(in, field, rules, true);
    if (!r.read || r.openQuote || r.textAfterQuote) break;
    double value = 0;
    if ((ClassifyFieldText(field, value) & 0xFF) != kReadLabel) {
      label(i, nullptr);
      continue;
    }
    field.resize(Utf8CutLength(field, ReadCellTable::kTextBytes));
    label(i, SeriesNameOfLabel(field.c_str()).c_str());
  }
}

// The fields of the first record as the text writes them: an empty field
// after a last separator counts, though it ends the line unread.
int FirstRecordFields(const char* begin, const char* end, FieldSplitting rules) {
  MemoryText in(begin, end);
  std::string field;
  int fields = 0, lastEnd = 0;
  for (;;) {
    const FieldResult r = ScanField(in, field, rules, true);
    if (r.openQuote || r.textAfterQuote) return fields;
    if (!r.read) return fields + (rules.only && lastEnd == rules.only ? 1 : 0);
    ++fields;
    lastEnd = r.terminator;
  }
}

// The columns whose label cells a read into `target` can leave out: those
// whose label on the first record (the label row) no series of the read
// can take. A label whose name an earlier label gives is kept: its series
// is read under another name. Empty when none.
std::vector<char> UnwantedColumns(const char* begin, const char* end, FieldSplitting rules, EDataTarget& target) {
  std::vector<char> drop;
  bool any = false;
  ForEachFirstRecordLabel(begin, end, rules, [&](std::size_t, const char* name) {
    // A heading that is no name is read under the name made from it.
    bool unwanted = name && !target.MayWantColumn(name);
    if (unwanted) {
      Name16 given;
      HeadingName16(name, given);
      unwanted = HeadingGivesName(given) || !target.MayWantColumn(NameForHeading(name).c_str());
    }
    drop.push_back(unwanted ? 1 : 0);
    any = any || drop.back();
  });
  if (!any) return {};
  // The labels' names, only now: a row may hold a million.
  std::vector<Name16> names(drop.size());
  ForEachFirstRecordLabel(begin, end, rules, [&](std::size_t i, const char* name) {
    HeadingName16(name ? std::string_view(name) : std::string_view(), names[i]);
  });
  const std::vector<char> repeated = RepeatedNames(names);
  for (std::size_t i = 0; i < drop.size(); ++i)
    if (repeated[i]) drop[i] = 0;
  return drop;
}

}  // namespace

DataPRN::DataPRN(int code) : code_(code) { cellsClassified = true; }

const char* DataPRN::FormatKeyword() const { return code_ == kFormatCDF ? "CDF" : code_ == kFormatTSD ? "TSD" : "PRN"; }

FieldSplitting DataPRN::ChooseSplitting() {
  FieldSplitting rules;
  rules.quotedLines = true;
  const char separator = code_ == kFormatCDF ? ',' : code_ == kFormatTSD ? '\t' : 0;
  if (!separator) return rules;
  // The separator on the first line, outside double quotes (a quoted
  // heading may hold line ends). As the fields are read, a double quote
  // opens one only at its start (blanks before it aside) and a doubled
  // one stays inside it: one within a heading (5" for inches) is a
  // character of it. The line is read from the file in blocks when there
  // is one: a first line may be the whole file.
  bool quoted = false, fieldStart = true, justClosed = false;
  const auto ends = [&](int c) {
    if (c < 0 || ((c == '\n' || c == '\r') && !quoted)) return true;
    const bool closedBefore = justClosed;
    justClosed = false;
    if (quoted) {
      if (c == '"') quoted = false, justClosed = true;
      return false;
    }
    if (c == '"' && (fieldStart || closedBefore)) {
      quoted = true;
      fieldStart = false;
      return false;
    }
    if (c == separator) {
      rules.only = separator;
      return true;
    }
    fieldStart = fieldStart && fieldscan::IsLeadingBlank(c, separator);
    return false;
  };
  UNIT* io = unit ? unit->IoUnit() : nullptr;
  if (UNITDEVICE* device = io ? io->Device() : nullptr) {
    device->Rewind();
    std::vector<char> block(64u << 10);
    const long size = device->Size();
    for (;;) {
      // A memory device answers whole requests only: the last asks for
      // what is left.
      const long left = size - device->Tell();
      const std::size_t want = size > 0 && left >= 0 && static_cast<std::size_t>(left) < block.size()
                                   ? static_cast<std::size_t>(left)
                                   : block.size();
      const std::size_t n = want > 0 ? device->Read(block.data(), 1, want) : 0;
      if (n == 0) return rules;
      for (std::size_t i = 0; i < n; ++i)
        if (ends(static_cast<unsigned char>(block[i]))) return rules;
    }
  }
  while (!ends(content_->Get())) {
  }
  return rules;
}

int DataPRN::RestartItems() {
  readingItems_ = true;
  return ETableRead::RestartItems();
}

int DataPRN::Open() {
  optionFlags = 127;
  dateOrderSet = false;
  labelMode = 2;
  content_->Bind(unit);
  content_->Reset();
  // UTF-16 text is no text to the sniff (every other byte is 0), and
  // not a file of any other kind either: its mark names it.
  const int b0 = content_->Get(), b1 = content_->Get();
  if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF))
    RaiseError(2082, b0 == 0xFF ? "UTF-16LE" : "UTF-16BE", FormatKeyword());
  content_->Reset();
  const int text = content_->LooksLikeText();
  content_->Reset();
  if (!text) return 0;
  RefuseSemicolonFields();
  content_->Reset();
  splitting_ = ChooseSplitting();
  if (readingItems_ && code_ == kFormatTSD) splitting_.only = '\t';
  content_->Reset();
  content_->SetSplitting(splitting_);
  content_->row = 0;
  content_->column = 0;
  content_->lineBreaks = 0;
  quoteTookTold_ = false;
  return 1;
}

void DataPRN::RefuseSemicolonFields() {
  // The first two lines (at most 64 KB of them).
  std::string start;
  int lines = 0;
  for (int c = 0; lines < 2 && start.size() < (1u << 16) && (c = content_->Get()) >= 0;) {
    start += static_cast<char>(c);
    if (c == '\n') ++lines;
  }
  bool decimalComma = false;
  if (SemicolonSeparated(start.data(), start.data() + start.size(), decimalComma))
    RaiseError(3422, decimalComma ? " and its numbers have decimal commas" : "", FormatKeyword());
}

void DataPRN::WarnQuoteTookFields(long line, char quote) {
  if (quoteTookTold_) return;
  quoteTookTold_ = true;
  ReportWarning(2070, quote == '^' ? "a caret" : "an apostrophe", line);
}

int DataPRN::ReadField() { return content_->ReadField(0); }

int DataPRN::NextCell(int& kind, int& row, int& column) {
  CONTENT& c = *content_;
  const auto readField = [&] {
    const long line = c.row + c.lineBreaks + 1;
    const int read = c.ReadField(0);
    const FieldResult& r = c.LastScan();
    if (r.openQuote) RaiseError(2080, line);
    if (r.textAfterQuote) RaiseError(2081, line);
    if (r.quoteTookFields) WarnQuoteTookFields(line, c.Field()[0]);
    c.lineBreaks += r.lineBreaks;
    return read;
  };
  int read = readField();
  while (!read) {
    if (!TextRepeatFlag()) c.SkipLine();
    ++c.row;
    c.column = 0;
    if (c.AtEndOfInput()) return kind = kReadEndOfData;
    read = readField();
  }
  if (c.FieldHasNul()) RaiseError(1819, FormatKeyword());
  row = c.row;
  column = c.column++;
  double v = 0;
  std::string field = c.Field();
  kind = ClassifyFieldText(field, v);
  if (CellKeepsText(kind) && field.size() > ReadCellTable::kTextBytes) NoteCutTexts(1, row, column);
  SetSharedText(field);
  value = v;
  return kind;
}

void DataPRN::LoadCells() {
  UNIT* io = unit ? unit->IoUnit() : nullptr;
  UNITDEVICE* device = io ? io->Device() : nullptr;
  firstRecordFields_ = -1;
  if (!device) return ETableRead::LoadCells();
  device->Rewind();
  std::vector<char> buffer;
  std::size_t held = 0;  // bytes of an unfinished line carried over
  // The bytes held are a record whose quoted field goes on past them: the
  // next read is at least as large, so that a long one is split once
  // for each doubling, not once for every block.
  bool heldRecord = false;
  long linesBefore = 0;  // lines of the blocks taken so far
  bool first = true, atEnd = false;
  long blocks = 0;
  std::vector<char> drop;
  // The threads' blocks, kept from file block to file block: their rows
  // are copied into the table's blocks, and their memory is used again
  // (fresh pages cost more to fault in than the parse).
  std::vector<ReadCellTable::Block> parsed;
  const long fileBytes = device->Size();
  std::size_t readBytes = 0;
  while (!atEnd) {
    long markBytes = 0;
    const std::size_t want = heldRecord ? std::max(blockBytes_, held) : blockBytes_;
    const std::size_t size = ReadTextBlock(*device, buffer, held, want, first, atEnd, markBytes);
    const char* begin = buffer.data();
    const char* end = buffer.data() + size;
    // No text holds a NUL byte, wherever it stands.
    if (size > held && std::memchr(begin + held, 0, size - held)) RaiseError(1819, FormatKeyword());
    // Whole lines only, unless the file ends here.
    const char* cut = WholeLinesEnd(begin, end, atEnd, held);
    if (cut == begin && !atEnd) {  // one line longer than the buffer: read more
      held = size;
      continue;
    }
    // A column read whose label row is the first line may leave out the
    // label cells of columns no series can take (a column of time stamps
    // read as nothing would otherwise hold all its texts until the read).
    const bool firstBlock = blocks == 0;
    if (firstBlock) firstRecordFields_ = FirstRecordFields(begin, cut, splitting_);
    if (firstBlock && loadingFor_ && topRow == 0 && labelMode == 2 && organization == kOrganizeColumns) {
      drop = UnwantedColumns(begin, cut, splitting_, *loadingFor_);
      // The range's first two columns keep their labels: the layout scan
      // reads dates written as labels (1970-Q1, Jan 2020) in the first,
      // or a panel's ids in it and its dates in the second.
      for (int c = leftColumn; c <= leftColumn + 1; ++c)
        if (c >= 0 && static_cast<std::size_t>(c) < drop.size()) drop[static_cast<std::size_t>(c)] = 0;
    }
    // Pieces of whole lines, one per thread; the first piece of the file,
    // which holds the label row, keeps every cell.
    std::vector<const char*> starts = LinePieces(begin, cut, threadBytes_);
    const auto dropFor = [&](std::size_t i) { return drop.empty() || (firstBlock && i == 0) ? nullptr : &drop; };
    // Once the file is read the rows are known: no room is made for more.
    const auto expectedRows = [&](int spanned) {
      return atEnd ? spanned
                   : fileBytes > 0 ? ::ExpectedRows(spanned, readBytes, static_cast<std::size_t>(fileBytes)) : 0;
    };
    // The notes of the pieces, whose rows follow from `firstRow` on.
    const auto takeNotes = [&](const std::vector<ParseNotes>& notes, int firstRow, const auto& rowsOf) {
      for (std::size_t i = 0; i < notes.size(); ++i) {
        NoteCutTexts(notes[i].cutTexts, firstRow + notes[i].cutRow, notes[i].cutColumn);
        NoteNaNTexts(notes[i].nanTexts, firstRow + notes[i].nanRow, notes[i].nanColumn, notes[i].nanText);
        droppedLabels_ = droppedLabels_ || notes[i].dropped;
        firstRow += rowsOf(i);
      }
    };
    // A wide table's rows the pieces would hand over column by column in
    // short runs: after the table's first block, a block in which no field
    // runs over lines (none is in double quotes) has its lines for rows,
    // and those of each piece, counted first, are parsed straight into the
    // table's rows. Not a block of a few long lines, which the pieces keep
    // as rows, nor one of rows far narrower than the table (a wide label
    // row over short lines), whose room would mostly go unused: a row as
    // wide as the table takes a byte a cell at least.
    std::vector<int> lines;
    int total = 0;
    if (cells_.Columns() >= straightColumns_ && !std::memchr(begin, '"', static_cast<std::size_t>(cut - begin))) {
      lines.resize(starts.size() - 1);
      OnThreads(lines.size(), [&](std::size_t i) { lines[i] = CountLines(starts[i], starts[i + 1]); });
      for (int n : lines) total += n;
      if (total <= ReadCellTable::Block::kRowBlockRows ||
          static_cast<double>(total) * cells_.Columns() > static_cast<double>(cut - begin))
        lines.clear();
    }
    if (!lines.empty()) {
      const std::size_t pieces = lines.size();
      readBytes += static_cast<std::size_t>(cut - begin);
      const int blockRows = tableBlockRows_ > 0 ? tableBlockRows_ : TableBlockRows(cells_.Columns());
      const int firstRow = cells_.SpanRows(total, cells_.Columns(), blockRows, expectedRows(cells_.Spanned() + total));
      std::vector<ReadCellTable::RowWriter> writers;
      for (int i = 0, at = firstRow; i < static_cast<int>(pieces); at += lines[static_cast<std::size_t>(i++)])
        writers.push_back(cells_.WriterFrom(at));
      std::vector<ParseNotes> notes(pieces);
      OnThreads(pieces, [&](std::size_t i) {
        ParseLines(starts[i], starts[i + 1], splitting_, writers[i], dropFor(i), notes[i]);
      });
      for (ReadCellTable::RowWriter& w : writers) cells_.Commit(w);
      for (std::size_t i = 0, line = static_cast<std::size_t>(linesBefore) + 1; i < pieces; line += lines[i++])
        if (notes[i].quoteTookAt)
          WarnQuoteTookFields(static_cast<long>(line) + LineEnds(starts[i], notes[i].quoteTookAt), notes[i].quoteTook);
      linesBefore += total;
      takeNotes(notes, firstRow, [&](std::size_t i) { return lines[i]; });
    } else {
      parsed.resize(starts.size() - 1);
      for (ReadCellTable::Block& b : parsed) b.Clear();
      std::vector<ParseNotes> notes(parsed.size());
      OnThreads(parsed.size(), [&](std::size_t i) {
        ParseLines(starts[i], starts[i + 1], splitting_, parsed[i], dropFor(i), notes[i]);
      });
      // A piece that ends inside a quoted field was cut between the lines of
      // one record: the pieces after it started inside the field, and the
      // rest of the block is split again in one piece. The block's own end
      // may cut a record too: it then ends before that record, which waits
      // for the next block.
      const auto lineOf = [&](std::size_t piece, const char* at) {
        long line = linesBefore + 1;
        for (std::size_t j = 0; j < piece; ++j) line += parsed[j].Rows() + notes[j].lineBreaks;
        return line + LineEnds(starts[piece], at);
      };
      bool carried = false;
      for (std::size_t i = 0; i < parsed.size(); ++i) {
        if (notes[i].textAfterQuote) RaiseError(2081, lineOf(i, notes[i].quoteAt));
        if (!notes[i].openQuote) continue;
        if (i + 1 == parsed.size() && starts[i + 1] == cut && atEnd) RaiseError(2080, lineOf(i, notes[i].quoteAt));
        if (i + 1 == parsed.size() && starts[i + 1] == cut) {
          // The block ends inside the record.
          cut = notes[i].openRecord;
          if (cut == begin) {
            carried = true;
            break;
          }
        }
        parsed.resize(i + 1);
        notes.resize(i + 1);
        starts.resize(i + 2);
        starts[i + 1] = cut;
        parsed[i].Clear();
        notes[i] = ParseNotes();
        ParseLines(starts[i], cut, splitting_, parsed[i], dropFor(i), notes[i]);
        --i;  // looked at again: it may end inside a record once more
      }
      if (carried) {
        held = size;
        heldRecord = true;
        continue;
      }
      heldRecord = false;
      for (std::size_t i = 0; i < parsed.size(); ++i)
        if (notes[i].quoteTookAt) WarnQuoteTookFields(lineOf(i, notes[i].quoteTookAt), notes[i].quoteTook);
      for (std::size_t i = 0; i < parsed.size(); ++i) linesBefore += parsed[i].Rows() + notes[i].lineBreaks;
      readBytes += static_cast<std::size_t>(cut - begin);
      int spanned = cells_.Spanned();
      for (const ReadCellTable::Block& b : parsed) spanned += b.Rows();
      const int expected = expectedRows(spanned);
      takeNotes(notes, cells_.Spanned(), [&](std::size_t i) { return parsed[i].Rows(); });
      if (atEnd && cells_.Spanned() == 0 && parsed.size() == 1) {
        // The whole file in one piece (a small file, or one long line): the
        // table takes the piece as it is, not a copy beside it.
        cells_.AppendBlock(std::move(parsed[0]));
      } else {
        for (const ReadCellTable::Block& b : parsed) {
          const int blockRows =
              tableBlockRows_ > 0 ? tableBlockRows_ : TableBlockRows(std::max(cells_.Columns(), b.Columns()));
          cells_.AppendRows(b, blockRows, expected);
        }
      }
    }
    if (++blocks % 4 == 0) {
      char text[48];
      std::snprintf(text, sizeof text, "Processing Row %ld", static_cast<long>(cells_.Rows()));
      Requests().ProgressText(text);
    }
    held = static_cast<std::size_t>(end - cut);
    if (held) std::memmove(buffer.data(), cut, held);
  }
  rows = cells_.Rows();
  columns = cells_.Columns();
  content_->Reset();
}
