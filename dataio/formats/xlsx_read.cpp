#include "dataio/formats/xlsx_read.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/app/window_requests.h"
#include "core/io/unit.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "dataio/cell_text.h"
#include "dataio/formats/spreadsheet_dates.h"
#include "dataio/formats/xlsx_package.h"
#include "dataio/memory_text.h"
#include "dataio/shared_text.h"
#include "dataio/xml_nesting.h"
#include "xlsx/cell_reference.h"

namespace {

// The largest worksheet: column XFD, row 1,048,576.
constexpr int kXlsxReadMostColumns = 16384;
constexpr int kXlsxReadMostRows = 1048576;
// Cell texts are kept to 250 characters, and to what the shared text
// buffer holds with room for the classification's normalising.
constexpr std::size_t kTextCharacters = 250;
constexpr std::size_t kTextBytes = kSharedTextBytes - 3;
// Names, Ids and Targets are cut to this length.
constexpr std::size_t kMostName = 255;
// One row element or string item, or the worksheet's head before its
// first row, is held whole while it is parsed; no sound sheet comes near
// this.
constexpr std::size_t kMostElementBytes = std::size_t{64} << 20;
constexpr std::size_t kReadBlock = std::size_t{1} << 18;
// The fewest bytes a row element with a cell takes ("<row><c><v>0</v></c></row>").
constexpr std::uint64_t kLeastRowBytes = 24;

UNITDEVICE* DeviceOf(UNIT* u) { return u && u->IoUnit() ? u->IoUnit()->Device() : nullptr; }

std::string Cut(const char* text) {
  std::string s = text ? text : "";
  if (s.size() > kMostName) s.resize(kMostName);
  return s;
}

// The text of the first child node of an element (a t element's text).
const char* FirstText(const TiXmlElement* e) {
  if (!e) return "";
  const TiXmlNode* child = e->FirstChild();
  return child && child->ToText() ? child->Value() : "";
}

// A string item (si, or a cell's is): its t text and the t texts of its
// runs (rich text), one after another as written; phonetic runs (rPh) are
// no part of the text.
std::string StringItem(TiXmlElement* item, const std::string& prefix) {
  const std::string t = prefix + "t", run = prefix + "r";
  std::string text;
  for (TiXmlElement* e = item->FirstChildElement(); e && text.size() <= kTextBytes * 4; e = e->NextSiblingElement()) {
    const std::string& name = e->ValueStr();
    if (name == "t" || name == t) text += FirstText(e);
    else if (name == "r" || name == run) text += FirstText(ChildElement(e, "t", prefix));
  }
  return text;
}

// "B3" gives row 2, column 1; false for a reference without letters or
// digits. A column past XFD or a row past 1,048,576 is no worksheet's.
bool CellPosition(const char* r, int& row, int& column) {
  long long c = 0, n = 0;
  const char* p = r;
  for (; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p) {
    c = c * 26 + (std::toupper(static_cast<unsigned char>(*p)) - 'A' + 1);
    if (c > kXlsxReadMostColumns) RaiseDamagedXLSX();
  }
  if (p == r) return false;
  const char* digits = p;
  for (; *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + (*p - '0');
    if (n > kXlsxReadMostRows) RaiseDamagedXLSX();
  }
  if (p == digits || n == 0) return false;
  row = static_cast<int>(n - 1);
  column = static_cast<int>(c - 1);
  return true;
}

// How much of a cell text is kept: at most kTextCharacters characters
// and kTextBytes bytes, cut between UTF-8 characters.
std::size_t KeptLength(const char* text, std::size_t length) {
  std::size_t end = 0, characters = 0;
  while (end < length && characters < kTextCharacters) {
    std::size_t next = end + 1;
    while (next < length && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    if (next > kTextBytes) break;
    end = next;
    ++characters;
  }
  return end;
}

// Places a cell text in the shared text buffer, cut as it is kept.
void PlaceText(const char* text, std::size_t length) {
  SetSharedText(std::string_view(text, KeptLength(text, length)));
}

// Where the element named `name` (prefix included) next starts in
// [from, text.size()), npos when it does not.
std::size_t FindElement(const std::string& text, std::size_t from, const std::string& name) {
  const std::string open = "<" + name;
  for (std::size_t at = text.find(open, from); at != std::string::npos; at = text.find(open, at + 1)) {
    const std::size_t after = at + open.size();
    if (after >= text.size()) return at;  // decided once more text came
    const char c = text[after];
    if (c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\r' || c == '\n') return at;
  }
  return std::string::npos;
}

}  // namespace

// The shared strings one after another in one text: a part of millions of
// short strings takes a few bytes for each, not a string object.
class XlsxSharedStrings {
 public:
  void Clear() {
    text_.clear();
    ends_.clear();
  }
  void Add(const std::string& s) {
    text_ += s;
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
  }
  std::size_t Size() const { return ends_.size(); }
  std::string_view Get(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }

 private:
  std::string text_;
  std::vector<std::uint32_t> ends_;  // the part inflates to less than 4 GiB
};

struct DataXLSX::CONTENT {
  XlsxPackage package;
  XlsxSharedStrings sharedStrings;
  std::unordered_map<std::string, std::string> numberFormats;  // numFmtId -> date pattern
  std::vector<std::string> cellFormats;                        // per xf of cellXfs
  bool system1904 = false;
  std::vector<std::string> members;  // package member of each listed sheet
  std::string prefix;                // of the worksheet's elements
  // The text of the member being streamed read but not yet parsed, from
  // `at` on.
  std::string pending;
  std::size_t at = 0;
  bool memberEnded = false;
  std::unique_ptr<TiXmlDocument> element;  // the element streamed last: the row being delivered
  TiXmlElement* cell = nullptr;
  std::string cellName;  // "c" with the worksheet's prefix
  int rowNumber = -1;    // 0-based, of the current row
  int nextColumn = 0;    // where a cell without a reference goes
  int expectedRows = 0;
};

DataXLSX::DataXLSX() : content_(std::make_unique<CONTENT>()) {}
DataXLSX::~DataXLSX() = default;

int DataXLSX::ExpectedRows() { return content_->expectedRows; }

std::string XlsxDatePattern(const char* formatCode) {
  // Writers spell the letters in either case: pandas writes YYYY-MM-DD.
  bool year = false, day = false;
  for (const char c : FormatCodeLetters(formatCode ? formatCode : "")) {
    year = year || c == 'y' || c == 'Y';
    day = day || c == 'd' || c == 'D';
  }
  if (!year) return {};
  return day ? "y:m:d" : "y:m";
}

void DataXLSX::ReadSharedStrings() {
  CONTENT& c = *content_;
  if (!c.package.OpenMember("xl/sharedStrings.xml", false)) return;
  // Streamed an item at a time, as the worksheet is. A part that is there
  // but is no string table would lose texts unsaid.
  StartStream();
  std::string prefix;
  if (!ReadRoot("sst", prefix)) RaiseDamagedXLSX();
  const std::string item = prefix + "si";
  while (NextElement(item)) {
    // Only what a cell keeps is stored.
    std::string text = StringItem(c.element->RootElement(), prefix);
    text.resize(KeptLength(text.data(), text.size()));
    c.sharedStrings.Add(text);
  }
  c.element.reset();
}

void DataXLSX::ReadStyles(TiXmlZipDocument& document) {
  CONTENT& c = *content_;
  if (!c.package.OpenMember("xl/styles.xml", false)) return;
  // A part that is there but does not parse would lose dates unsaid.
  if (!document.LoadCurrentEntry()) RaiseDamagedXLSX();
  std::string prefix;
  TiXmlElement* sheet = RootElement(document, "styleSheet", prefix);
  if (!sheet) return;
  const std::string numFmt = prefix + "numFmt", xf = prefix + "xf";
  if (TiXmlElement* formats = ChildElement(sheet, "numFmts", prefix)) {
    for (TiXmlElement* f = formats->FirstChildElement(); f; f = f->NextSiblingElement()) {
      if (f->ValueStr() != "numFmt" && f->ValueStr() != numFmt) continue;
      const char* id = f->Attribute("numFmtId");
      // The first entry of an Id holds, the built-in ones among them.
      if (id) c.numberFormats.emplace(Cut(id), XlsxDatePattern(f->Attribute("formatCode")));
    }
  }
  if (TiXmlElement* xfs = ChildElement(sheet, "cellXfs", prefix)) {
    for (TiXmlElement* f = xfs->FirstChildElement(); f; f = f->NextSiblingElement()) {
      if (f->ValueStr() != "xf" && f->ValueStr() != xf) continue;
      const char* id = f->Attribute("numFmtId");
      const auto found = id ? c.numberFormats.find(id) : c.numberFormats.end();
      c.cellFormats.push_back(found == c.numberFormats.end() ? std::string() : found->second);
    }
  }
}

std::unordered_map<std::string, std::string> DataXLSX::ReadRelationships(TiXmlZipDocument& document) {
  std::unordered_map<std::string, std::string> targets;
  if (!content_->package.OpenMember("xl/_rels/workbook.xml.rels", false) || !document.LoadCurrentEntry())
    return targets;
  std::string prefix;
  TiXmlElement* list = RootElement(document, "Relationships", prefix);
  if (!list) return targets;
  for (TiXmlElement* r = list->FirstChildElement(); r; r = r->NextSiblingElement()) {
    const char* id = r->Attribute("Id");
    const char* target = r->Attribute("Target");
    if (id && target) targets.emplace(Cut(id), Cut(target));
  }
  return targets;
}

int DataXLSX::ReadWorkbook(TiXmlZipDocument& document) {
  CONTENT& c = *content_;
  const auto relationships = ReadRelationships(document);
  if (!c.package.OpenMember("xl/workbook.xml", false) || !document.LoadCurrentEntry()) return 0;
  std::string prefix;
  TiXmlElement* workbook = RootElement(document, "workbook", prefix);
  if (!workbook) return 0;
  if (TiXmlElement* properties = ChildElement(workbook, "workbookPr", prefix)) {
    // An xsd:boolean: "true" is as good as "1".
    const char* flag = properties->Attribute("date1904");
    c.system1904 = flag && (std::strcmp(flag, "1") == 0 || std::strcmp(flag, "true") == 0);
  }
  TiXmlElement* list = ChildElement(workbook, "sheets", prefix);
  const std::string sheetName = prefix + "sheet";
  for (TiXmlElement* s = list ? list->FirstChildElement() : nullptr; s; s = s->NextSiblingElement()) {
    if (s->ValueStr() != "sheet" && s->ValueStr() != sheetName) continue;
    // The relationship Id's attribute is r:id under whatever prefix the
    // writer bound to the relationships namespace.
    const char* id = s->Attribute("r:id");
    for (const TiXmlAttribute* a = s->FirstAttribute(); !id && a; a = a->Next()) {
      const std::string& n = a->NameTStr();
      if (n.size() > 3 && n.compare(n.size() - 3, 3, ":id") == 0) id = a->Value();
    }
    const auto found = id ? relationships.find(id) : relationships.end();
    std::string target;
    if (found != relationships.end()) {
      target = found->second;
    } else {
      const char* number = s->Attribute("sheetId");
      target = Cut(("worksheets/sheet" + std::string(number ? number : "") + ".xml").c_str());
    }
    SheetEntry entry;
    entry.name = Cut(s->Attribute("name"));
    entry.second = target;
    sheets.push_back(entry);
    // A Target that begins with "/" names the member from the package
    // root; any other is below xl/.
    c.members.push_back(target.empty() || target[0] != '/' ? "xl/" + target : target.substr(1));
  }
  return 1;
}

int DataXLSX::Open() {
  CONTENT& c = *content_;
  UNITDEVICE* device = DeviceOf(unit);
  if (!device) return 0;
  Close();
  if (!c.package.Open(*device)) return 0;
  c.sharedStrings.Clear();
  c.numberFormats.clear();
  c.cellFormats.clear();
  c.members.clear();
  c.system1904 = false;
  sheets.clear();
  for (const char* id : {"14", "15", "16", "22"}) c.numberFormats.emplace(id, "y:m:d");
  c.numberFormats.emplace("17", "y:m");

  // Texts keep their spaces as written.
  TiXmlBase::SetCondenseWhiteSpace(false);
  TiXmlZipDocument document(c.package);
  ReadSharedStrings();
  ReadStyles(document);
  if (!ReadWorkbook(document)) {
    Close();
    return 0;
  }
  if (sheets.empty()) {
    Close();
    return 0;
  }
  const int index = FindSheet();
  if (index < 0) {
    PrintOutput("Can't find worksheet %s\n", sheetName.c_str());
    Close();
    return 0;
  }
  if (!SelectSheet(index)) {
    Close();
    return 0;
  }
  dateOrderSet = false;
  optionFlags = 51;
  hasDateColumn = false;
  labelMode = 2;
  return 1;
}

bool DataXLSX::ReadMore() {
  CONTENT& c = *content_;
  if (c.memberEnded) return false;
  // Text already parsed is dropped first.
  if (c.at > 0) {
    c.pending.erase(0, c.at);
    c.at = 0;
  }
  if (c.pending.size() > kMostElementBytes) RaiseDamagedXLSX();
  const std::size_t size = c.pending.size();
  c.pending.resize(size + kReadBlock);
  const std::size_t got = c.package.Read(c.pending.data() + size, kReadBlock);
  c.pending.resize(size + got);
  if (got == 0) c.memberEnded = true;
  return got > 0;
}

void DataXLSX::StartStream() {
  CONTENT& c = *content_;
  c.pending.clear();
  c.at = 0;
  c.memberEnded = false;
  c.element.reset();
}

bool DataXLSX::ReadRoot(const char* name, std::string& prefix) {
  CONTENT& c = *content_;
  // Each search goes on from where the last one stopped, so a long
  // prologue is scanned once.
  std::size_t rootAt = std::string::npos, nameEnd = std::string::npos, from = c.at;
  for (;;) {
    std::size_t at = c.pending.find('<', from);
    while (at != std::string::npos && at + 1 < c.pending.size() &&
           (c.pending[at + 1] == '?' || c.pending[at + 1] == '!'))
      at = c.pending.find('<', at + 1);
    if (at != std::string::npos) {
      const std::size_t end = c.pending.find_first_of(" \t\r\n/>", at + 1);
      if (end != std::string::npos) {
        rootAt = at;
        nameEnd = end;
        break;
      }
    }
    from = at != std::string::npos ? at : c.pending.size();
    if (!ReadMore()) break;
  }
  if (rootAt == std::string::npos) return false;
  const std::string root = c.pending.substr(rootAt + 1, nameEnd - rootAt - 1);
  const std::size_t found = root.find(name);
  if (found == std::string::npos) return false;
  prefix = root.substr(0, std::min(found, kMostName));
  return true;
}

bool DataXLSX::ReadSheetHead() {
  CONTENT& c = *content_;
  // The root element names the prefix of all others.
  if (!ReadRoot("worksheet", c.prefix)) return false;
  c.cellName = c.prefix + "c";

  // The head reaches to the first row (or the member's end).
  const std::string rowName = c.prefix + "row";
  std::size_t firstRow, from = 0;
  while ((firstRow = FindElement(c.pending, from, rowName)) == std::string::npos ||
         firstRow + rowName.size() + 1 >= c.pending.size()) {
    const std::size_t tail = std::min(c.pending.size(), rowName.size() + 1);
    from = firstRow != std::string::npos ? firstRow : c.pending.size() - tail;
    if (!ReadMore()) break;
  }
  const std::size_t headEnd = firstRow == std::string::npos ? c.pending.size() : firstRow;
  const std::size_t dimension = FindElement(c.pending, 0, c.prefix + "dimension");
  c.expectedRows = 0;
  if (dimension != std::string::npos && dimension < headEnd) {
    const std::size_t close = c.pending.find('>', dimension);
    if (close != std::string::npos) {
      std::string tag = c.pending.substr(dimension, close - dimension);
      if (!tag.empty() && tag.back() == '/') tag.pop_back();
      tag += "/>";
      TiXmlDocument element;
      ParseXmlWithin(element, tag);
      const char* ref = element.RootElement() ? element.RootElement()->Attribute("ref") : nullptr;
      int firstRowAt = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
      const char* colon = ref ? std::strchr(ref, ':') : nullptr;
      if (ref && CellPosition(ref, firstRowAt, firstColumn)) {
        lastRow = firstRowAt;
        if (colon && !CellPosition(colon + 1, lastRow, lastColumn)) lastRow = firstRowAt;
        // Only a hint for sizing: never more rows than the member can hold.
        const std::uint64_t bytes = std::min(c.package.DeclaredSize(), c.package.InflationLimit());
        const std::uint64_t most = bytes / kLeastRowBytes;
        const long long rows = static_cast<long long>(lastRow) - firstRowAt + 1;
        c.expectedRows = static_cast<int>(std::clamp<long long>(rows, 0, static_cast<long long>(most)));
      }
    }
  }
  c.at = headEnd;
  return true;
}

int DataXLSX::SelectSheet(int index) {
  CONTENT& c = *content_;
  if (index < 0 || static_cast<std::size_t>(index) >= c.members.size()) return 0;
  if (!c.package.OpenMember(c.members[static_cast<std::size_t>(index)], true)) {
    PrintOutput("Not XLSX workbook\n");
    return 0;
  }
  Requests().ProgressText("Parsing XML");
  StartStream();
  c.cell = nullptr;
  c.rowNumber = -1;
  c.nextColumn = 0;
  rows = columns = 0;
  return ReadSheetHead() ? 1 : 0;
}

bool DataXLSX::NextElement(const std::string& name) {
  CONTENT& c = *content_;
  const std::string endName = "</" + name;
  // The next element's start, read on until its name is seen whole; the
  // last few characters are kept, as they may begin it.
  std::size_t start = FindElement(c.pending, c.at, name);
  while (start == std::string::npos || start + name.size() + 1 >= c.pending.size()) {
    if (start == std::string::npos) {
      const std::size_t tail = std::min(c.pending.size(), name.size() + 1);
      c.at = std::max(c.at, c.pending.size() - tail);
    } else {
      c.at = start;
    }
    if (!ReadMore()) {
      if (start == std::string::npos) return false;
      break;
    }
    start = FindElement(c.pending, c.at, name);
  }
  c.at = start;
  // Its end: the start tag closed by "/>", or the end tag. Positions are
  // kept from the element's start (ReadMore drops the text before it), and
  // each search goes on from where the last one stopped.
  std::size_t end = std::string::npos, tagEnd = std::string::npos, scan = 0;
  for (;;) {
    const std::size_t size = c.pending.size() - c.at;
    if (tagEnd == std::string::npos) {
      const std::size_t found = c.pending.find('>', c.at + scan);
      if (found != std::string::npos) tagEnd = found - c.at;
      scan = found != std::string::npos ? tagEnd : size;
    }
    if (tagEnd != std::string::npos) {
      if (c.pending[c.at + tagEnd - 1] == '/') {
        end = c.at + tagEnd + 1;
        break;
      }
      const std::size_t closing = c.pending.find(endName, c.at + scan);
      const std::size_t gt = closing == std::string::npos ? closing : c.pending.find('>', closing);
      if (gt != std::string::npos) {
        end = gt + 1;
        break;
      }
      if (closing != std::string::npos) scan = closing - c.at;
      else if (size > endName.size()) scan = std::max(scan, size - endName.size());
    }
    if (!ReadMore()) RaiseDamagedXLSX();  // an element cut off
  }
  auto document = std::make_unique<TiXmlDocument>();
  if (!ParseXmlWithin(*document, std::string_view(c.pending).substr(c.at, end - c.at))) RaiseDamagedXLSX();
  c.at = end;
  if (document->Error() || !document->RootElement()) RaiseDamagedXLSX();
  c.element = std::move(document);
  return true;
}

bool DataXLSX::NextRow() {
  CONTENT& c = *content_;
  const std::string rowName = c.prefix + "row";
  for (;;) {
    if (!NextElement(rowName)) return false;
    TiXmlElement* row = c.element->RootElement();
    int number = c.rowNumber + 1;
    if (const char* r = row->Attribute("r")) {
      const long long n = std::atoll(r);
      if (n > kXlsxReadMostRows) RaiseDamagedXLSX();
      if (n >= 1) number = static_cast<int>(n - 1);
    }
    if (number >= kXlsxReadMostRows) RaiseDamagedXLSX();
    c.rowNumber = number;
    c.nextColumn = 0;
    c.cell = row->FirstChildElement(c.cellName.c_str());
    if (!c.cell && !c.prefix.empty()) c.cell = row->FirstChildElement("c");
    if (c.cell) return true;
  }
}

int DataXLSX::DeliverCell(TiXmlElement& cell, int& row, int& column) {
  CONTENT& c = *content_;
  row = c.rowNumber;
  column = c.nextColumn;
  if (const char* r = cell.Attribute("r")) {
    if (!CellPosition(r, row, column)) {
      row = c.rowNumber;
      column = c.nextColumn;
    }
  }
  if (column >= kXlsxReadMostColumns) RaiseDamagedXLSX();
  c.rowNumber = row;
  c.nextColumn = column + 1;
  const char* type = cell.Attribute("t");
  TiXmlElement* v = ChildElement(&cell, "v", c.prefix);
  char* text = SharedText();
  if (type && std::strcmp(type, "inlineStr") == 0 && !v) {
    TiXmlElement* is = ChildElement(&cell, "is", c.prefix);
    if (!is) return kReadEmptyAlt;
    const std::string s = StringItem(is, c.prefix);
    PlaceText(s.data(), s.size());
  } else if (!v) {
    return kReadEmptyAlt;
  } else if (type && type[0] == 's' && type[1] == '\0') {
    char* end = nullptr;
    const char* index = FirstText(v);
    const unsigned long long i = std::strtoull(index, &end, 10);
    if (end == index || i >= c.sharedStrings.Size()) RaiseDamagedXLSX();
    const std::string_view s = c.sharedStrings.Get(i);
    PlaceText(s.data(), s.size());
  } else {
    const char* number = FirstText(v);
    PlaceText(number, std::strlen(number));
    const char* style = cell.Attribute("s");
    const unsigned long xf = style ? std::strtoul(style, nullptr, 10) : 0;
    if (style && xf < c.cellFormats.size() && !c.cellFormats[xf].empty()) {
      double serial = 0;
      bool integer = false;
      YearMonthDay date;
      if (ParseWholeNumber(text, std::strlen(text), serial, integer)) {
        if (!SpreadsheetSerialDay(serial, c.system1904, date)) {
          NoteDatelessDate(row, column, CellReference(column, row + 1), text);
          SharedText()[0] = '\0';
          value = NAValue;
          return kReadMissing;
        }
        char formatted[32];
        if (c.cellFormats[xf] == "y:m")
          std::snprintf(formatted, sizeof formatted, "'%04d:%02d'", date.year, date.month);
        else
          std::snprintf(formatted, sizeof formatted, "'%04d:%02d:%02d'", date.year, date.month, date.day);
        SetSharedText(formatted);
      }
    }
  }
  double v2 = 0;
  const int kind = ClassifyField(text, std::strlen(text), v2);
  value = v2;
  return kind;
}

int DataXLSX::NextCell(int& kind, int& row, int& column) {
  CONTENT& c = *content_;
  for (;;) {
    if (!c.cell) {
      if (!c.package.IsOpen() || !NextRow()) return kind = kReadEndOfData;
    }
    TiXmlElement* cell = c.cell;
    c.cell = cell->NextSiblingElement(cell->Value());
    kind = DeliverCell(*cell, row, column);
    // Cells without a value leave their position empty, as it is.
    if (kind == kReadEmptyAlt) continue;
    rows = std::max(rows, row + 1);
    columns = std::max(columns, column + 1);
    return kind;
  }
}

void DataXLSX::Rewind() {
  if (unit) unit->IoUnit()->Rewind();
  Close();
}

void DataXLSX::Close() {
  CONTENT& c = *content_;
  c.element.reset();
  c.cell = nullptr;
  c.pending.clear();
  c.pending.shrink_to_fit();
  c.at = 0;
  c.package.Close();
}
