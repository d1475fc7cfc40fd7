#pragma once
// Names of the parts of a spreadsheet package and the published namespace
// and relationship-type identifiers they use (ECMA-376 transitional, the
// Open Packaging Conventions, Dublin Core, [MS-XLSX]).
#include <cstdint>
#include <string>

namespace ns {
inline constexpr char kSpreadsheetMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr char kPackageRelationships[] = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr char kContentTypes[] = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr char kCoreProperties[] =
    "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
inline constexpr char kDublinCore[] = "http://purl.org/dc/elements/1.1/";
inline constexpr char kDublinCoreTerms[] = "http://purl.org/dc/terms/";
inline constexpr char kDublinCoreTypes[] = "http://purl.org/dc/dcmitype/";
inline constexpr char kSchemaInstance[] = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr char kExtendedProperties[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
inline constexpr char kVariantTypes[] = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
inline constexpr char kDocumentRelationships[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr char kMarkupCompatibility[] = "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr char kSpreadsheet2009Ac[] = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac";
inline constexpr char kSpreadsheet2009Main[] = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
inline constexpr char kDrawingMain[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr char kCorePropertiesRelationship[] =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
}  // namespace ns

// The relationship type of ECMA-376 named `kind` (officeDocument, styles,
// theme, worksheet, calcChain, sharedStrings, extended-properties).
std::string RelationshipType(const char* kind);

// The eight parts every package has, in their order in the archive.
namespace part {
inline constexpr int kContentTypes = 0;
inline constexpr int kRootRelationships = 1;
inline constexpr int kCore = 2;
inline constexpr int kApp = 3;
inline constexpr int kWorkbook = 4;
inline constexpr int kStyles = 5;
inline constexpr int kWorkbookRelationships = 6;
inline constexpr int kTheme = 7;
inline constexpr int kFixedCount = 8;
}  // namespace part
extern const char* const kFixedPartNames[part::kFixedCount];

inline constexpr char kSharedStringsPart[] = "xl/sharedStrings.xml";
inline constexpr char kCalcChainPart[] = "xl/calcChain.xml";
// "xl/worksheets/sheet<index>.xml"
std::string WorksheetPartName(std::int32_t index);
