#pragma once
// Excel binary worksheets: BIFF2, BIFF3 and BIFF4 files (BIFF4 workbooks
// too), and the BIFF5/7 "Book" and BIFF8 "Workbook" streams of compound
// documents. The reader lists the visible worksheets, selects one (SHEET=,
// else the first) and hands its cells to the table import: numbers, text,
// cached formula results, and dates recognised from number formats.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/memory/eobject.h"
#include "dataio/formats/biff_records.h"
#include "dataio/formats/compound_document.h"
#include "dataio/formats/workbook_read.h"

class DataBIFF : public EWorkbookRead {
 public:
  // The state of one file while it is read.
  struct CONTENT : ETempObject {
    int version = 0;  // 2, 3, 4, 5 or 8
    std::uint16_t code = 0;     // current record, identifiers up to 2047 reduced to their low byte
    bool wideLayout = false;    // the identifier's high byte is set: BIFF3+ cell layout
    int substream = 0;          // type of the last BOF: 5 globals, 16 worksheet, 256 BIFF4 workbook
    std::uint64_t selected = 0; // stream position of the selected sheet's BOF
    bool system1904 = false;
    int formatCount = 0, xfCount = 0;
    std::set<std::uint32_t> dateFormats;
    std::vector<char> dateXFs;  // by XF ordinal
    std::vector<std::string> sharedStrings;
    std::vector<std::vector<unsigned char>> sstBodies;  // an SST and its CONTINUE records
    std::uint32_t sstCount = 0;
    bool inSST = false;
    // A MULRK record being delivered value by value.
    std::vector<unsigned char> run;
    std::size_t runValues = 0, runDelivered = 0;
    int runRow = 0, runColumn = 0;
    bool ended = false;  // EOF of the sheet was read
    int expectedRows = 0;
    std::vector<std::uint64_t> sheetPositions;  // BOF of each listed sheet
    CompoundFile compound;
    std::unique_ptr<OLEIO> stream;  // the workbook stream of a compound document
    BiffRecordStream records;
  };

  const char* FormatKeyword() const override { return "XLS"; }
  const char* FormatDescription() const override { return "Excel spreadsheet"; }

  int SelectSheet(int index) override;
  int Open() override;
  int NextCell(int& kind, int& row, int& column) override;
  // The sheet's DIMENSIONS row count, bounded by what its stream can hold.
  int ExpectedRows() override { return content_->expectedRows; }
  void Rewind() override;
  void Close() override {}

 private:
  // The next record into id, length and body; false at the end of the stream.
  bool NextRecord(std::uint16_t& id, std::uint16_t& length, const unsigned char*& body);
  // FORMAT, XF, DATEMODE, SST and its continuations; other records are
  // passed over.
  void GlobalRecord(std::uint16_t code, std::uint16_t id, const unsigned char* body, std::size_t length);
  void EndSharedStrings();
  void ReadGlobals();
  bool FindBundledSheet();
  // Reads ahead to the sheet's DIMENSIONS record, then back.
  void MeasureSheet();
  // A cell record: its kind, position and value or text.
  int DecodeCell(std::uint16_t code, std::uint16_t id, const unsigned char* body, std::size_t length, int& row,
                 int& column);
  int NextRunValue(int& row, int& column);
  // A date cell (isDate) whose number names no day reads NA and is noted.
  int NumberCell(double v, bool isDate, int row, int column);
  int TextCell(const std::string& text);
  // The text result of a formula: the STRING record after it.
  int FormulaText();
  std::string RecordText(const unsigned char* body, std::size_t length, std::size_t pos, bool wideCount);
  bool IsDateXF(std::size_t xf) const;

  std::unique_ptr<CONTENT> content_ = std::make_unique<CONTENT>();
};
