#pragma once
// Office Open XML workbooks (.xlsx): the reader lists the worksheets,
// selects one (SHEET=, else the first) and hands its cells to the table
// import as texts: numbers, shared and inline strings, and dates from the
// cells' number formats in either date system. The worksheet is parsed a
// row element at a time, so a large sheet never lives whole in memory.
#include <memory>
#include <string>
#include <unordered_map>

#include "dataio/formats/workbook_read.h"

class TiXmlElement;
class TiXmlZipDocument;

// The date pattern of a number format code: "y:m:d" when it holds a y
// and a d (either case) outside square brackets and quotes, "y:m" for a y
// alone, else empty (no date).
std::string XlsxDatePattern(const char* formatCode);

class DataXLSX : public EWorkbookRead {
 public:
  // The state of one file while it is read.
  struct CONTENT;

  DataXLSX();
  ~DataXLSX() override;

  const char* FormatKeyword() const override { return "XLSX"; }
  const char* FormatDescription() const override { return "Excel 2007 Spreadsheet"; }

  int SelectSheet(int index) override;
  int Open() override;
  int NextCell(int& kind, int& row, int& column) override;
  // The sheet's dimension, bounded by what its member can hold.
  int ExpectedRows() override;
  void Rewind() override;
  void Close() override;

 private:
  void ReadSharedStrings();
  void ReadStyles(TiXmlZipDocument& document);
  // Relationship Id -> Target.
  std::unordered_map<std::string, std::string> ReadRelationships(TiXmlZipDocument& document);
  int ReadWorkbook(TiXmlZipDocument& document);
  // Streaming a member just opened: from its start.
  void StartStream();
  // More of the member's text into `pending`; false at the member's end.
  bool ReadMore();
  // Reads up to the member's root element, whose name must hold `name`;
  // `prefix` gets the characters before it.
  bool ReadRoot(const char* name, std::string& prefix);
  // Parses the next element of that name (prefix included) into the
  // content's element; false when the member holds no further one.
  bool NextElement(const std::string& name);
  // Reads the worksheet up to its first row: the prefix and the dimension.
  bool ReadSheetHead();
  // Parses the next row element; false when there is none.
  bool NextRow();
  int DeliverCell(TiXmlElement& cell, int& row, int& column);

  std::unique_ptr<CONTENT> content_;
};
