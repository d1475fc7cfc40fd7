// The package's document properties, content types, relationships and
// workbook parts.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "xlsx/package_names.h"
#include "xlsx/workbook.h"
#include "xlsx/xml_writer.h"

namespace {

// USERNAME is tried before USER. A variable that is set but empty is passed over, so the result is
// never an empty string.
std::string Creator() {
  for (const char* variable : {"USERNAME", "USER"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return "Unknown";
}

// tm_year counts from 1900 and tm_mon from 0, hence the two additions: fields 124, 2, 5, 7, 8, 9
// give 2024-03-05T07:08:09Z. The closing Z is true only because gmtime_r fills the fields in UTC.
std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[80];
  std::snprintf(text, sizeof text, "%4d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// A relative target is resolved from the folder of the part that owns the relationships, so the
// root relationships pass xl/workbook.xml while the workbook's pass plain styles.xml.
void Relationship(XmlWriter& x, const std::string& id, const std::string& type, const std::string& target) {
  x.Open("Relationship").Attribute("Id", id).Attribute("Type", type).Attribute("Target", target).Close();
}

// Part names start with a slash here, unlike those in kFixedPartNames and from WorksheetPartName,
// so a caller working from these has to put one in front.
void Override(XmlWriter& x, const std::string& partName, const char* contentType) {
  x.Open("Override").Attribute("PartName", partName).Attribute("ContentType", contentType).Close();
}

// Ends with a dot so that callers can append the rest of the type directly.
constexpr char kOfficeTypes[] = "application/vnd.openxmlformats-officedocument.";

}  // namespace

// The root relationships are written second and not attempted when the core properties fail.
bool CWorkbook::WriteCoreProperties() {
  const std::string creator = Creator();
  // Taken once, so that the created and modified elements carry the same instant.
  const std::string now = UtcNow();
  const bool core = WritePart(kFixedPartNames[part::kCore], [&](XmlWriter& x) {
    x.Write(XmlItem::InitDeclaration());
    x.Open("cp:coreProperties")
        .Attribute("xmlns:cp", ns::kCoreProperties)
        .Attribute("xmlns:dc", ns::kDublinCore)
        .Attribute("xmlns:dcterms", ns::kDublinCoreTerms)
        .Attribute("xmlns:dcmitype", ns::kDublinCoreTypes)
        .Attribute("xmlns:xsi", ns::kSchemaInstance)
        .EndStart();
    x.TextElement("dc:creator", creator);
    x.TextElement("cp:lastModifiedBy", creator);
    for (const char* element : {"dcterms:created", "dcterms:modified"})
      x.Open(element).Attribute("xsi:type", "dcterms:W3CDTF").EndStart().WriteString(now).Close();
  });
  return core && WritePart(kFixedPartNames[part::kRootRelationships], [&](XmlWriter& x) {
    x.Write(XmlItem::InitDeclaration());
    x.Open("Relationships").Attribute("xmlns", ns::kPackageRelationships).EndStart();
    // Ids have to be unique only within one relationships part, so the workbook's relationships
    // can use rId1 to rId3 again.
    Relationship(x, "rId3", RelationshipType("extended-properties"), kFixedPartNames[part::kApp]);
    Relationship(x, "rId2", ns::kCorePropertiesRelationship, kFixedPartNames[part::kCore]);
    Relationship(x, "rId1", RelationshipType("officeDocument"), kFixedPartNames[part::kWorkbook]);
  });
}

bool CWorkbook::WriteAppProperties() {
  return WritePart(kFixedPartNames[part::kApp], [&](XmlWriter& x) {
    const auto count = static_cast<std::int32_t>(sheets_.size());
    x.Write(XmlItem::InitDeclaration());
    x.Open("Properties").Attribute("xmlns", ns::kExtendedProperties).Attribute("xmlns:vt", ns::kVariantTypes).EndStart();
    x.TextElement("Application", "Microsoft Excel");
    x.Open("DocSecurity").EndStart().WriteInt(0).Close();
    x.TextElement("ScaleCrop", "false");
    x.Open("HeadingPairs").EndStart();
    // A heading takes two variants, its name and its count, hence size 2 for the single heading.
    // The count must equal the number of titles listed in TitlesOfParts, so both come from
    // sheets_.
    x.Open("vt:vector").Attribute("size", 2).Attribute("baseType", "variant").EndStart();
    x.Open("vt:variant").EndStart().TextElement("vt:lpstr", "Worksheets").Close();
    // The first Close ends vt:i4 and the second ends the vt:variant around it.
    x.Open("vt:variant").EndStart().Open("vt:i4").EndStart().WriteInt(count).Close().Close();
    x.Close().Close();
    x.Open("TitlesOfParts").EndStart();
    x.Open("vt:vector").Attribute("size", count).Attribute("baseType", "lpstr").EndStart();
    for (const auto& sheet : sheets_) x.TextElement("vt:lpstr", sheet->Title());
    x.Close().Close();
    x.Open("Company").EndStart().Close();
    x.TextElement("LinksUpToDate", "false");
    x.TextElement("SharedDoc", "false");
    x.TextElement("HyperlinksChanged", "false");
    x.Open("AppVersion").EndStart().WriteDouble(14.03).Close();
  });
}

// Shared strings and the calculation chain are declared under the same tests that WriteWorkbook
// applies to their relationships. sharedStrings_ and the sheets must be complete before either
// method runs; a string or formula added between the two calls could leave a part related but
// without its content type.
bool CWorkbook::WriteContentTypes() {
  const bool formulas = AnyFormula();
  const bool types = WritePart(kFixedPartNames[part::kContentTypes], [&](XmlWriter& x) {
    const std::string office = kOfficeTypes;
    x.Write(XmlItem::InitDeclaration());
    x.Open("Types").Attribute("xmlns", ns::kContentTypes).EndStart();
    x.Open("Default").Attribute("Extension", "rels")
        .Attribute("ContentType", "application/vnd.openxmlformats-package.relationships+xml").Close();
    x.Open("Default").Attribute("Extension", "xml").Attribute("ContentType", "application/xml").Close();
    Override(x, "/xl/workbook.xml", (office + "spreadsheetml.sheet.main+xml").c_str());
    Override(x, "/xl/theme/theme1.xml", (office + "theme+xml").c_str());
    Override(x, "/xl/styles.xml", (office + "spreadsheetml.styles+xml").c_str());
    Override(x, "/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    Override(x, "/docProps/app.xml", (office + "extended-properties+xml").c_str());
    if (!sharedStrings_.empty())
      Override(x, std::string("/") + kSharedStringsPart, (office + "spreadsheetml.sharedStrings+xml").c_str());
    for (const auto& sheet : sheets_)
      Override(x, "/" + WorksheetPartName(sheet->Index()), (office + "spreadsheetml.worksheet+xml").c_str());
    if (formulas) Override(x, std::string("/") + kCalcChainPart, (office + "spreadsheetml.calcChain+xml").c_str());
  });
  // Without formulas the content types alone decide the result; with them the calculation chain is
  // written too, but only once the content types have succeeded.
  return types && (!formulas || WriteCalcChain());
}

// Ids are handed out in a fixed order: rId1 styles, rId2 theme, then the sheets from rId3, then
// the optional parts. With two sheets, formulas and shared strings, the sheets get rId3 and rId4,
// the calculation chain rId5 and the shared strings rId6. The workbook part refers to the sheets
// by these ids, so the two callbacks must number them alike.
bool CWorkbook::WriteWorkbook() {
  const bool formulas = AnyFormula();
  const bool rels = WritePart(kFixedPartNames[part::kWorkbookRelationships], [&](XmlWriter& x) {
    x.Write(XmlItem::InitDeclaration());
    x.Open("Relationships").Attribute("xmlns", ns::kPackageRelationships).EndStart();
    Relationship(x, "rId1", RelationshipType("styles"), "styles.xml");
    Relationship(x, "rId2", RelationshipType("theme"), "theme/theme1.xml");
    int id = 3;
    // The id follows the sheet's position in sheets_, while the file name follows its Index(), as
    // in WriteContentTypes.
    for (const auto& sheet : sheets_)
      Relationship(x, "rId" + std::to_string(id++), RelationshipType("worksheet"),
                   "worksheets/sheet" + std::to_string(sheet->Index()) + ".xml");
    if (formulas) Relationship(x, "rId" + std::to_string(id++), RelationshipType("calcChain"), "calcChain.xml");
    if (!sharedStrings_.empty())
      Relationship(x, "rId" + std::to_string(id++), RelationshipType("sharedStrings"), "sharedStrings.xml");
  });
  return rels && WritePart(kFixedPartNames[part::kWorkbook], [&](XmlWriter& x) {
    x.Write(XmlItem::InitDeclaration());
    x.Open("workbook").Attribute("xmlns", ns::kSpreadsheetMain).Attribute("xmlns:r", ns::kDocumentRelationships).EndStart();
    x.Open("fileVersion").Attribute("appName", "xl").Attribute("lastEdited", 5).Attribute("lowestEdited", 5)
        .Attribute("rupBuild", 9302).Close();
    x.Open("workbookPr").Attribute("codeName", "ThisWorkbook").Attribute("defaultThemeVersion", 124226).Close();
    x.Open("bookViews").EndStart();
    x.Open("workbookView").Attribute("xWindow", 270).Attribute("yWindow", 630).Attribute("windowWidth", 24615)
        .Attribute("windowHeight", 11445).Close();
    x.Close();
    if (!sheets_.empty()) {
      x.Open("sheets").EndStart();
      // Starts at 3 again and walks sheets_ in the same order as the relationships above; a change
      // to one counter needs the same change here, or a sheet would open another part.
      int id = 3;
      // sheetId is the position plus one, the same number WriteCalcChain writes to name a sheet.
      for (std::size_t i = 0; i < sheets_.size(); ++i)
        x.Open("sheet").Attribute("name", sheets_[i]->Title()).Attribute("sheetId", static_cast<std::int32_t>(i + 1))
            .Attribute("r:id", "rId" + std::to_string(id++)).Close();
      x.Close();
    }
    x.Open("calcPr").Attribute("calcId", 124519).Close();
  });
}

// With no strings there is no part to write, which counts as success. Otherwise the strings go out
// in the order of their indexes, because a shared string is referred to by its position in the
// table. The pointers lead to the keys inside sharedStrings_, so it must not change until
// WritePart returns.
bool CWorkbook::WriteSharedStrings() {
  if (sharedStrings_.empty()) return true;
  partNames_.push_back(kSharedStringsPart);
  std::vector<const std::string*> texts(sharedStrings_.size());
  // The indexes must be exactly 0 to size - 1, each used once, since they address texts unchecked.
  // For b with index 0 and a with index 1, texts becomes b, a whatever order the map is walked in.
  for (const auto& [text, index] : sharedStrings_) texts[index] = &text;
  return WritePart(kSharedStringsPart, [&](XmlWriter& x) {
    const auto count = static_cast<std::uint64_t>(texts.size());
    x.Write(XmlItem::InitDeclaration());
    x.Open("sst").Attribute("xmlns", ns::kSpreadsheetMain);
    x.Write(XmlItem::InitAttribute("count")).WriteUnsigned64(count);
    x.Write(XmlItem::InitAttribute("uniqueCount")).WriteUnsigned64(count).EndStart();
    for (const std::string* text : texts) {
      // The start tag of t stays open here so that xml:space can still be added before EndStart.
      x.Open("si").EndStart().Open("t");
      // Readers drop blanks at a text's edges unless told to keep them.
      const auto edge = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
      // The test for an empty text comes first because front() and back() are undefined on an
      // empty string.
      if (!text->empty() && (edge(text->front()) || edge(text->back()))) x.Attribute("xml:space", "preserve");
      x.EndStart().WriteString(*text).Close().Close();
    }
  });
}

// Lists the formula cells sheet by sheet. The sheet number is written only on the first cell of
// each sheet, and the cells after it inherit that number. If sheet 1 has formulas in A1 and B1 and
// sheet 3 in C2, the entries are i=1 r=A1, then r=B1, then i=3 r=C2.
bool CWorkbook::WriteCalcChain() {
  partNames_.push_back(kCalcChainPart);
  return WritePart(kCalcChainPart, [&](XmlWriter& x) {
    x.Write(XmlItem::InitDeclaration());
    x.Open("calcChain").Attribute("xmlns", ns::kSpreadsheetMain).EndStart();
    for (std::size_t p = 0; p < sheets_.size(); ++p) {
      // A skipped sheet still counts in p, which keeps the numbers equal to the sheetId values in
      // the workbook part.
      if (!sheets_[p]->HasFormula()) continue;
      bool first = true;
      for (const std::string& reference : sheets_[p]->FormulaCells()) {
        x.Open("c");
        if (first) x.Write(XmlItem::InitAttribute("i")).WriteUnsigned(static_cast<std::uint32_t>(p + 1));
        x.Attribute("r", reference).Close();
        first = false;
      }
    }
  });
}
