/*
 * Streams a worksheet to its part file as cells arrive, keeping only counters, the used range and
 * the list of formula cells in memory. The constructor writes the head and opens sheetData;
 * BeginRow must then come before the cells of each row, and the cell methods advance a shared
 * column counter even when they write nothing. Save closes what is open, ends the writer and goes
 * back to fill in the used range.
 */
#include "xlsx/worksheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "xlsx/cell_reference.h"
#include "xlsx/package_names.h"

namespace {

// Room for the longest used range, "A1:XFD2147483647" and more.
constexpr std::size_t kDimensionRoom = 32;

}  // namespace

CWorksheet::CWorksheet(std::int32_t index, const std::string& folder)
    : file_(folder + "/" + WorksheetPartName(index)), index_(index) {
  xml_ = std::make_unique<XmlWriter>(file_.Stream());
  WriteHead();
}

// The writer still writes to the stream of file_ as it ends, so it has to go first. After Save it
// is already gone and this does nothing.
CWorksheet::~CWorksheet() { xml_.reset(); }

void CWorksheet::WriteHead() {
  XmlWriter& x = *xml_;
  x.Write(XmlItem::InitDeclaration());
  x.Open("worksheet")
      .Attribute("xmlns", ns::kSpreadsheetMain)
      .Attribute("xmlns:r", ns::kDocumentRelationships)
      .Attribute("xmlns:mc", ns::kMarkupCompatibility)
      .Attribute("mc:Ignorable", "x14ac")
      .Attribute("xmlns:x14ac", ns::kSpreadsheet2009Ac)
      .EndStart();
  // The used range is known only at the end: blanks after the element leave
  // room for the final one, which Save writes over it.
  std::ostream& out = file_.Stream();
  // This text bypasses the writer, so the worksheet start tag must be ended first. If the position
  // cannot be told it is -1, and Save then leaves the placeholder alone.
  dimensionAt_ = out.tellp();
  out << "<dimension ref=\"A1\"/>" << std::string(kDimensionRoom, ' ');
  x.Open("sheetViews").EndStart();
  x.Open("sheetView").Attribute("tabSelected", 0).Attribute("workbookViewId", 0).Close();
  x.Close();
  x.Open("sheetFormatPr").Attribute("defaultRowHeight", 15);
  x.Write(XmlItem::InitAttribute("x14ac:dyDescent")).WriteDouble(0.25).Close();
  // Stays open while rows are added; Save closes it.
  x.Open("sheetData");
}

void CWorksheet::BeginRow() {
  if (rowOpen_) xml_->Close();
  ++row_;
  xml_->Open("row").Attribute("r", row_);
  xml_->Write(XmlItem::InitAttribute("x14ac:dyDescent")).WriteDouble(0.25);
  rowOpen_ = true;
  column_ = 0;
}

void CWorksheet::EndRow() {
  if (!rowOpen_) return;
  xml_->Close();
  rowOpen_ = false;
}

// Leaves the start tag of the cell open so that the caller can add a type attribute; the caller
// also closes the cell and moves the column on. Column 2 in row 7 gives "C7".
void CWorksheet::StartCell(std::uint32_t style) {
  char reference[32];
  const std::string letters = ColumnLetters(column_);
  char* end = std::copy(letters.begin(), letters.end(), reference);
  end = std::to_chars(end, reference + sizeof reference, row_).ptr;
  xml_->Open("c").Attribute("r", std::string_view(reference, static_cast<std::size_t>(end - reference)));
  if (style != 0) xml_->Write(XmlItem::InitAttribute("s")).WriteUnsigned(style);
  // -1 means no cell so far. Rows only grow, so the first row is set once, but a later row may
  // start further left: cells at C1 and A3 give the range A1:C3.
  if (firstColumn_ < 0 || column_ < firstColumn_) firstColumn_ = column_;
  if (column_ > lastColumn_) lastColumn_ = column_;
  if (firstRow_ == 0) firstRow_ = row_;
  lastRow_ = row_;
}

void CWorksheet::AddTextCell(std::string_view text, std::uint32_t style) {
  if (!text.empty() && text.front() == '=') {
    StartCell(style);
    // The leading "=" is not part of the stored formula: "=A1+B1" is written as A1+B1. No result
    // is stored with it.
    xml_->TextElement("f", text.substr(1)).Close();
    hasFormula_ = true;
    formulaCells_.push_back(CellReference(column_, row_));
    ++column_;
    return;
  }
  AddSharedTextCell(text, style);
}

void CWorksheet::AddSharedTextCell(std::string_view text, std::uint32_t style) {
  if (!text.empty() && sharedStrings_) {
    auto it = sharedStrings_->find(text);
    // The new index is the table size before the insertion, so texts are numbered 0, 1, 2 in order
    // of first use, and a repeated text gets its old number.
    if (it == sharedStrings_->end()) it = sharedStrings_->emplace(std::string(text), sharedStrings_->size()).first;
    StartCell(style);
    xml_->Attribute("t", "s").EndStart();
    xml_->Open("v").EndStart().WriteUnsigned64(it->second).Close();
    xml_->Close();
  }
  ++column_;
}

void CWorksheet::AddNumberCell(double value, std::uint32_t style) {
  if (std::isfinite(value)) {
    StartCell(style);
    xml_->EndStart().Open("v").EndStart().WriteDouble(value).Close();
    xml_->Close();
  }
  ++column_;
}

void CWorksheet::AddMissingCell(std::uint32_t style) {
  StartCell(style);
  xml_->Attribute("t", "e").EndStart();
  xml_->TextElement("v", "#N/A");
  xml_->Close();
  ++column_;
}

void CWorksheet::AddIntCell(std::int32_t value, std::uint32_t style) {
  StartCell(style);
  xml_->EndStart().Open("v").EndStart().WriteInt(value).Close();
  xml_->Close();
  ++column_;
}

bool CWorksheet::Save() {
  if (saved_) return true;
  saved_ = true;
  EndRow();
  XmlWriter& x = *xml_;
  x.Close();  // sheetData
  x.Open("pageMargins");
  for (const auto& [name, value] : {std::pair{"left", 0.7}, {"right", 0.7}, {"top", 0.75}, {"bottom", 0.75},
                                    {"header", 0.3}, {"footer", 0.3}})
    x.Write(XmlItem::InitAttribute(name)).WriteDouble(value);
  x.Close();
  x.Open("pageSetup").Attribute("paperSize", 9).Attribute("orientation", "portrait").Close();
  // Must come before the seek below, or the closing tags would land on the head of the file.
  xml_.reset();  // ends the worksheet
  if (firstColumn_ >= 0 && dimensionAt_ >= 0) {
    std::string range = CellReference(firstColumn_, firstRow_);
    if (lastColumn_ != firstColumn_ || lastRow_ != firstRow_) range += ":" + CellReference(lastColumn_, lastRow_);
    std::string tag = "<dimension ref=\"" + range + "\"/>";
    // Padded to exactly the 21 + 32 = 53 characters reserved by WriteHead, so the overwrite ends
    // where sheetViews begins. The range "A1:XFD2147483647" makes a tag of 35 characters and 18
    // blanks.
    tag.resize(std::string("<dimension ref=\"A1\"/>").size() + kDimensionRoom, ' ');
    file_.Stream().seekp(dimensionAt_);
    file_.Stream() << tag;
  }
  return file_.Close();
}
