/*
 * Holds the fixed part names, whose order must match the index constants in namespace part, and
 * builds relationship types and worksheet part names by joining strings.
 */
#include "xlsx/package_names.h"

const char* const kFixedPartNames[part::kFixedCount] = {
    "[Content_Types].xml", "_rels/.rels",     "docProps/core.xml", "docProps/app.xml", "xl/workbook.xml",
    "xl/styles.xml",       "xl/_rels/workbook.xml.rels", "xl/theme/theme1.xml"};

std::string RelationshipType(const char* kind) {
  return std::string("http://schemas.openxmlformats.org/officeDocument/2006/relationships/") + kind;
}

std::string WorksheetPartName(std::int32_t index) { return "xl/worksheets/sheet" + std::to_string(index) + ".xml"; }
