#pragma once
// Format codes: every data format and data source is known by an integer
// code. FORMAT= texts become codes here, and a small capability table tells
// callers how the data of a code is reached.

// Codes that readers, writers and callers name.
inline constexpr int kFormatDelimitedAlias = 2;  // builds the delimited-text reader
inline constexpr int kFormatZOLT = 101;
inline constexpr int kFormatPortable = 102;
inline constexpr int kFormatFAME = 103;
inline constexpr int kFormatCRSP = 104;
inline constexpr int kFormatTSP = 105;
inline constexpr int kFormatCitibase = 106;
inline constexpr int kFormatHaver = 107;
inline constexpr int kFormatFRED = 108;
inline constexpr int kFormatPRN = 121;
inline constexpr int kFormatCDF = 122;
inline constexpr int kFormatTSD = 123;
inline constexpr int kFormatDIF = 124;
inline constexpr int kFormatXLS = 125;
inline constexpr int kFormatXLSX = 126;
inline constexpr int kFormatWKS = 127;
inline constexpr int kFormatDBF = 128;
inline constexpr int kFormatHTML = 129;
inline constexpr int kFormatTEX = 130;
inline constexpr int kFormatXML = 131;
inline constexpr int kFormatWF1 = 133;
inline constexpr int kFormatDTA = 134;
inline constexpr int kFormatODBC = 135;
inline constexpr int kFormatRTF = 136;
inline constexpr int kFormatFree = 141;
inline constexpr int kFormatBinary = 142;
inline constexpr int kFormatFortran = 143;
inline constexpr int kFormatMatlab = 144;

// The code of a FORMAT= text: a text starting with "(" is a FORTRAN format;
// else its first four characters (trailing blanks, tabs, 0xA0 and 0xFE
// dropped, upper-cased), then their first three, are looked up in the
// keyword table. Error 1843 with the text when neither matches.
int ParseFormatKeyword(const char* text);

// Error 1843 with the text (null: empty), cut to 255 characters.
[[noreturn]] void ReportUnknownFormat(const char* text);

// The source is a unit opened beforehand by name (a database or service
// connection).
int FormatNeedsOpenUnit(int code);
// The data may not come from the console input unit.
int FormatRefusesInputUnit(int code);
// No unit is opened or looked up: the reader reaches its source itself.
// Also 1 for a code without a capability row.
int FormatIsNotFile(int code);
// The unit is opened in binary mode.
int FormatIsBinary(int code);
// The file is one whole document (a workbook, a dBase table, a DIF
// table ...): a write makes it anew; files of other formats take more
// data after what they hold.
int FormatIsOneDocument(int code);
