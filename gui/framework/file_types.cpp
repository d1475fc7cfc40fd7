/*
 * Holds the fixed table of file types and answers lookups over it by code, by data format and by
 * file extension. A format code is first mapped to a type code, and the resulting list of codes is
 * what a file dialog offers; each code leads back to its row through FindFileType. The tables are
 * constant, so the row pointers handed out stay valid and need no freeing.
 */
#include "gui/framework/file_types.h"

#include <strings.h>

#include "core/text/paths.h"
#include "core/text/wildcard.h"

namespace {

// Order matters where rows share an extension, because TypeCodeForExtension takes the first: TXT
// gives 2 and not 123, XML gives 131 and not 132, PDF gives 209 and not 210. A new row with an
// extension already listed belongs after the row that should win.
const FileTypeRow kFileTypes[] = {
    {filetype::kAnyFiles, "Any Files(*.*)", nullptr, nullptr, 0},
    {filetype::kTextFiles, "Text Files (*.*)", nullptr, "TXT", 1},
    {3, "ZOLT Program Files(*.ZPF,*.PRG)", "*.ZPF;*.PRG", "ZPF", 1},
    {4, "Source Files(*.SRC)", "*.SRC", "SRC", 1},
    {5, "Program Files(*.PRG)", "*.PRG", "PRG", 1},
    {142, "Binary Files(*.*)", nullptr, nullptr, 0},
    {101, "ZOLT Data Files(*.ZOL)", "*.ZOL", "ZOL", 0},
    {102, "ZOLT Portable Text(*.*)", "*.*", nullptr, 1},
    {127, "Lotus Files(*.W*)", "*.WKS;*.WK*", "WKS", 0},
    {122, "Comma Separated(*.*)", "*.CSV;*.*", "CSV", 1},
    {123, "Tab Delimited(*.*)", nullptr, "TXT", 1},
    {125, "Excel 3.0-2003 Files(*.XLS)", "*.XLS", "XLS", 0},
    {126, "Excel 2007 Files (*.XLSX)", "*.XLSX", "XLSX", 0},
    {128, "dBase Files(*.DBF)", "*.DBF", "DBF", 0},
    {124, "DIF Files(*.DIF)", "*.DIF", "DIF", 1},
    {129, "HTML Files(*.HTML,*.SHTML)", "*.HTM*;*.SHTM*", "HTML", 1},
    {121, "PRN Files(*.PRN)", "*.PRN", "PRN", 1},
    {133, "EViews Workfile(*.WF1)", "*.WF1", "WF1", 0},
    {134, "Stata Files(*.DTA)", "*.DTA", "DTA", 0},
    {130, "TEX Files(*.TEX)", "*.TEX", "TEX", 1},
    {136, "RTF Files(*.RTF)", "*.RTF", "RTF", 1},
    {131, "XML Spreadsheet Files (*.XML)", "*.XML", "XML", 1},
    {132, "XML Data Files (*.XML)", "*.XML", "XML", 1},
    {201, "ZOLT Graphics(*.ZGF)", "*.ZGF", "ZGF", 0},
    {202, "PostScript(Landscape)(*.EPS)", "*.EPS", "EPS", 1},
    {203, "PostScript(Portrait)(*.EPS)", "*.EPS", "EPS", 1},
    {204, "HP-GL I(*.PLT)", "*.PLT", "PLT", 0},
    {205, "HP-GL II(*.PLT)", "*.PLT", "PLT", 0},
    {206, "Windows Metafile(*.WMF)", "*.WMF", "WMF", 0},
    {207, "Lotus PIC(*.PIC)", "*.PIC", "PIC", 0},
    {209, "Adobe PDF(Portrait)(*.PDF)", "*.PDF", "PDF", 0},
    {210, "Adobe PDF(Landscape)(*.PDF)", "*.PDF", "PDF", 0},
    {211, "PNG Portable Bitmap(*.PNG)", "*.PNG", "PNG", 0},
    {401, "X11 Batch(*.X11)", "*.X11", "X11", 0},
    {107, "Haver DLX Index(*.IDX)", "*.IDX", "IDX", 0},
    {103, "FAME Database(*.DB)", "*.DB", "DB", 0},
    {144, "Matlab native (*.MAT)", "*.MAT", "MAT", 0},
};

// Data-format codes and the file type each is chosen with.
struct FormatType {
  int format, type;
};
// Several formats may share a type: 143, 141 and 102 are all chosen as text files, although 102
// also has a type row of its own.
const FormatType kFormatTypes[] = {
    {142, 142}, {122, 122}, {128, 128}, {124, 124}, {134, 134}, {143, filetype::kTextFiles},
    {141, filetype::kTextFiles}, {129, 129}, {144, 144}, {102, filetype::kTextFiles}, {121, 121}, {101, 101},
    {130, 130}, {136, 136}, {133, 133}, {127, 127}, {125, 125}, {126, 126},
};

}  // namespace

const FileTypeRow* FindFileType(int code) {
  for (const FileTypeRow& row : kFileTypes)
    if (row.code == code) return &row;
  return nullptr;
}

std::vector<int> LookupFileTypeForFormat(int formatCode) {
  for (const FormatType& f : kFormatTypes)
    if (f.format == formatCode) return {f.type, filetype::kAnyFiles};
  return {filetype::kAnyFiles};
}

std::vector<int> FileTypesToReadFormat(int formatCode) {
  std::vector<int> types = LookupFileTypeForFormat(formatCode);
  // The extra types go right behind the first, so Any Files stays last: format 121 gives 121, 122,
  // 123, 1.
  if (!types.empty() && types.front() == filetype::kPrnFiles)
    types.insert(types.begin() + 1, {filetype::kCommaSeparated, filetype::kTabDelimited});
  return types;
}

int TypeCodeForExtension(const std::string& fileName) {
  std::string extension;
  SplitPath(nullptr, fileName, &extension, 2);
  if (extension.empty()) return filetype::kAnyFiles;
  // Only the default extension is compared, not the patterns: a name ending in .wks gives 127, but
  // one ending in .wk1 gives Any Files even though that type's patterns cover it.
  for (const FileTypeRow& row : kFileTypes)
    if (row.extension && strcasecmp(row.extension, extension.c_str()) == 0) return row.code;
  return filetype::kAnyFiles;
}

int ExtensionIsNonStandard(int typeCode, const std::string& extension) {
  const FileTypeRow* row = FindFileType(typeCode);
  // An unknown code or a type without patterns accepts every extension.
  if (!row || !row->patterns) return 0;
  const std::string patterns = row->patterns;
  std::size_t start = 0;
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    const std::string pattern = patterns.substr(start, end - start);
    const std::size_t dot = pattern.find('.');
    // Only the part after the dot is matched, as the extension comes without one. For type 127 and
    // WK1, the part WKS fails and WK* then matches, giving 0; a *.* pattern leaves a bare * to
    // match.
    const std::string part = dot == std::string::npos ? pattern : pattern.substr(dot + 1);
    if (MatchWildcard(part.c_str(), extension.c_str(), 0)) return 0;
    // After the last pattern this is one past the size, which ends the loop.
    start = end + 1;
  }
  return 1;
}
