/*
 * Turns a format keyword into a format code and answers yes-or-no questions about a code from a
 * table of flag bits. The two halves meet only in the code: parsing goes through the keyword
 * table, while the Format... queries look the code up in the capability table and test one or two
 * bits. Both tables are constant and searched from the top, so no call depends on an earlier one.
 * Text that matches no keyword ends in error 1843, whereas a code without a row is simply treated
 * as having no flags.
 */
#include "dataio/format_registry.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/messages/errors.h"
#include "core/text/string_helpers.h"
#include "dataio/shared_text.h"

namespace {

// Several keywords may share one code: WKS, WK1, WK3, WK4 and WRK all give kFormatWKS.
struct KeywordRow {
  const char* keyword;
  int code;
};

// Searched in this order; the first equal row wins.
constexpr std::array<KeywordRow, 32> kKeywords{{
    {"BIN", kFormatBinary}, {"CDF", kFormatCDF},    {"CIT", kFormatCitibase}, {"CRS", kFormatCRSP},
    {"DBF", kFormatDBF},    {"DIF", kFormatDIF},    {"DRI", kFormatCitibase}, {"DTA", kFormatDTA},
    {"EXC", kFormatXLS},    {"FAM", kFormatFAME},   {"FRE", kFormatFree},     {"FRED", kFormatFRED},
    {"HAV", kFormatHaver},  {"HTM", kFormatHTML},   {"MAT", kFormatMatlab},   {"ODB", kFormatODBC},
    {"POR", kFormatPortable}, {"PRN", kFormatPRN},  {"ZOL", kFormatZOLT},     {"RTF", kFormatRTF},
    {"TEX", kFormatTEX},    {"TSD", kFormatTSD},    {"WF1", kFormatWF1},      {"WKS", kFormatWKS},
    {"WK1", kFormatWKS},    {"WK3", kFormatWKS},    {"WK4", kFormatWKS},      {"WRK", kFormatWKS},
    {"XLS", kFormatXLS},    {"XLSX", kFormatXLSX},  {"XML", kFormatXML},      {"   ", kFormatFortran},
}};

// Each flag is a separate bit, so a row combines them with | and a query can test several at once.
constexpr std::uint32_t kUnit = 0x4;
constexpr std::uint32_t kNotFromInput = 0x20;
constexpr std::uint32_t kOpenUnit = 0x40;
constexpr std::uint32_t kBinary = 0x40000;
// The file is one document (a workbook, a table with its header and end):
// a second one after it would not be read.
constexpr std::uint32_t kOneDocument = 0x80000;

struct CapabilityRow {
  int code;
  std::uint32_t flags;
};

// A code used in the keyword table needs a row here too; without one its queries answer as if no
// flag were set, and FormatIsNotFile gives 1.
constexpr std::array<CapabilityRow, 26> kCapabilities{{
    {kFormatZOLT, kUnit | kBinary | kOneDocument},
    {kFormatPortable, kUnit | kNotFromInput},
    {kFormatFAME, kUnit | kOpenUnit | kBinary | kOneDocument},
    {kFormatCRSP, kBinary},
    {kFormatCitibase, kBinary},
    {kFormatHaver, kBinary},
    {kFormatFRED, kOpenUnit | kBinary},
    {kFormatPRN, kUnit | kNotFromInput},
    {kFormatCDF, kUnit},
    {kFormatTSD, kUnit},
    {kFormatDIF, kUnit | kNotFromInput | kOneDocument},
    {kFormatXLS, kUnit | kBinary | kOneDocument},
    {kFormatXLSX, kUnit | kBinary | kOneDocument},
    {kFormatWKS, kUnit | kBinary | kOneDocument},
    {kFormatDBF, kUnit | kBinary | kOneDocument},
    {kFormatHTML, kUnit},
    {kFormatTEX, kUnit},
    {kFormatXML, kUnit | kBinary | kOneDocument},
    {kFormatWF1, kUnit | kBinary | kOneDocument},
    {kFormatDTA, kUnit | kBinary | kOneDocument},
    {kFormatODBC, kBinary},
    {kFormatRTF, kUnit | kOneDocument},
    {kFormatFree, kUnit},
    {kFormatBinary, kUnit | kBinary},
    {kFormatFortran, kUnit},
    {kFormatMatlab, kUnit | kBinary | kOneDocument},
}};

// The flag word of a code; found says whether it has a row.
std::uint32_t Capabilities(int code, bool& found) {
  for (const CapabilityRow& row : kCapabilities) {
    if (row.code == code) {
      found = true;
      return row.flags;
    }
  }
  found = false;
  return 0;
}

std::uint32_t Capabilities(int code) {
  bool found;
  return Capabilities(code, found);
}

// Compares the whole key, case included, so the caller passes upper case. 0 means no match, which
// is why no row may carry the code 0.
int FindKeyword(std::string_view key) {
  for (const KeywordRow& row : kKeywords)
    if (key == row.keyword) return row.code;
  return 0;
}

}  // namespace

int ParseFormatKeyword(const char* text) {
  if (!text) ReportUnknownFormat(text);
  if (text[0] == '(') return kFormatFortran;
  const std::string key = UpperCaseCopy(TrimRight(text, 4).c_str());
  // The full key goes first so that XLSX and FRED find their own rows; cut to three letters they
  // would become XLS and FRE, which are other formats.
  if (const int code = FindKeyword(key)) return code;
  // Longer spellings are accepted by their first three letters: HTML has no row, but HTM does.
  if (const int code = FindKeyword(std::string_view(key).substr(0, 3))) return code;
  ReportUnknownFormat(text);
}

// Quotes the text as the caller gave it, not the upper-case key. ParseFormatKeyword has no return
// value after this call, so it must not come back.
void ReportUnknownFormat(const char* text) {
  char buffer[kSharedTextBytes];
  CopyAtMost(buffer, kSharedTextBytes - 1, text);
  RaiseError(1843, buffer);
}

int FormatIsOneDocument(int code) { return (Capabilities(code) & kOneDocument) ? 1 : 0; }

int FormatNeedsOpenUnit(int code) { return (Capabilities(code) & kOpenUnit) ? 1 : 0; }

// Either bit is enough: PRN is refused through kNotFromInput, DBF through kBinary.
int FormatRefusesInputUnit(int code) { return (Capabilities(code) & (kNotFromInput | kBinary)) ? 1 : 0; }

// Gives 1 for CRSP, whose row lacks kUnit, and also for an unknown code, where the other queries
// give 0.
int FormatIsNotFile(int code) {
  bool found;
  const std::uint32_t flags = Capabilities(code, found);
  return (!found || !(flags & kUnit)) ? 1 : 0;
}

int FormatIsBinary(int code) { return (Capabilities(code) & kBinary) ? 1 : 0; }
