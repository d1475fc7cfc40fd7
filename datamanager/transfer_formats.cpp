/*
 * Describes the file transfers in two tables linked by format code. A command id leads to a menu
 * item with its direction and code, and that code leads to the unit name and open mode for the
 * direction. Several items may share a format: ZOLT import, ZOLT export and the older ZOLT export
 * all lead to the same row.
 */
#include "datamanager/transfer_formats.h"

#include "datamanager/data_manager_commands.h"
#include "dataio/format_registry.h"

namespace {

using namespace datacommand;

// Unit open modes: text or binary, read or written anew.
constexpr int kTextRead = 0;
// Each binary mode is the text mode for the same direction plus 4.
constexpr int kBinaryRead = 4;
constexpr int kTextWrite = 3;
constexpr int kBinaryWrite = 7;

constexpr TransferDirection kIn = TransferDirection::kImport;
constexpr TransferDirection kOut = TransferDirection::kExport;

// The id is the search key and must be unique, since the first match wins. Codes may repeat, so an
// item cannot be found from its code alone.
constexpr TransferMenuItem kTransferMenuItems[] = {
    {kImportZolt, "From &ZOLT format...", kFormatZOLT, kIn},
    {kImportExcel, "From &Excel 3.0-2003...", kFormatXLS, kIn},
    {kImportExcel2007, "From &Excel 2007...", kFormatXLSX, kIn},
    {kImportLotus, "From &Lotus Worksheet...", kFormatWKS, kIn},
    {kImportAscii, "From Labelled &ASCII...", kFormatPRN, kIn},
    {kImportPortable, "From &Portable...", kFormatPortable, kIn},
    {kImportEViews, "From EViews Workfile...", kFormatWF1, kIn},
    {kImportStata, "From Stata...", kFormatDTA, kIn},
    {kImportDBase, "From &dBase III/IV...", kFormatDBF, kIn},
    {kImportMicroTsp, "From Micro&TSP", kFormatTSP, kIn},
    {kImportDif, "From DI&F...", kFormatDIF, kIn},
    {kExportZolt, "To &ZOLT format...", kFormatZOLT, kOut},
    {kExportLotus, "To &Lotus Worksheet...", kFormatWKS, kOut},
    // Both workbook formats, as the window's own Export offers them.
    {kExportExcel, "To &Excel...", kFormatXLS, kOut, kFormatXLSX},
    {kExportAscii, "To Labelled &ASCII...", kFormatPRN, kOut},
    {kExportPortable, "To &Portable...", kFormatPortable, kOut},
    {kExportDBase, "To &dBase III/IV...", kFormatDBF, kOut},
    {kExportMicroTsp, "To Micro&TSP", kFormatTSP, kOut},
    {kExportDif, "To DI&F...", kFormatDIF, kOut},
    {kExportZoltOld, "To ZOLT 2.00-&3.xx...", kFormatZOLT, kOut},
};

// Needs one row for each code used above, including second codes such as the Excel 2007 one. A
// null unit name must be tested before use: MicroTSP has none in either direction, while EViews
// and Stata have only an import unit. Modes can differ in kind within a row, as DIF is read as
// binary but written as text.
constexpr TransferFormat kTransferFormats[] = {
    {kFormatZOLT, "ZOLT", "ZOLT File", kBinaryRead, "ZOLT File", kBinaryWrite},
    {kFormatPortable, "Portable", "Portable File", kTextRead, "Portable", kTextWrite},
    {kFormatTSP, "MicroTSP", nullptr, 0, nullptr, 0},
    {kFormatPRN, "Labelled ASCII", "Labeled ASCII", kTextRead, "ASCII Data", kTextWrite},
    {kFormatDIF, "DIF", "DIF File", kBinaryRead, "DIF", kTextWrite},
    {kFormatXLS, "Excel 3.0-2003", "Excel 3.0-2003 Spreadsheet", kBinaryRead, "Excel", kBinaryWrite},
    {kFormatXLSX, "Excel 2007", "Excel 2007 Spreadsheet", kBinaryRead, "Excel", kBinaryWrite},
    {kFormatWKS, "Lotus Worksheet", "WKS Spreadsheet", kBinaryRead, "WKS", kBinaryWrite},
    {kFormatDBF, "dBase III/IV", "dBase File", kBinaryRead, "dBase", kBinaryWrite},
    {kFormatWF1, "EViews Workfile", "EViews workfile", kBinaryRead, nullptr, 0},
    {kFormatDTA, "Stata", "Stata DTA file", kBinaryRead, nullptr, 0},
};

}  // namespace

std::span<const TransferMenuItem> TransferMenuItems() { return kTransferMenuItems; }

const TransferMenuItem* FindTransferMenuItem(int id) {
  for (const TransferMenuItem& item : kTransferMenuItems)
    if (item.id == id) return &item;
  return nullptr;
}

// Takes a format code, not a command id; for an item with a second format, the caller passes
// whichever code was chosen.
const TransferFormat* FindTransferFormat(int code) {
  for (const TransferFormat& format : kTransferFormats)
    if (format.code == code) return &format;
  return nullptr;
}
