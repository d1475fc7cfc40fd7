/*
 * Turns format codes into newly allocated reader and writer objects. MakeDataReader and
 * MakeDataWriter hold the code tables and answer null for a code they do not list; the Require
 * functions call them and raise an error on null. Report exports reach the same writer table
 * through a function registered at start-up, which lets only table writers through. A new format
 * needs its case in one table or in both.
 */
#include "dataio/data_factories.h"
#include "core/app/start_up_code.h"

#include "core/messages/errors.h"
#include "dataio/base_read.h"
#include "dataio/format_registry.h"
#include "dataio/formats/biff_copy.h"
#include "dataio/formats/biff_read.h"
#include "dataio/formats/binary_format.h"
#include "dataio/formats/citibase_read.h"
#include "dataio/formats/dbase_table.h"
#include "dataio/formats/delimited_text.h"
#include "dataio/formats/dif_format.h"
#include "dataio/formats/eviews_workfile.h"
#include "dataio/formats/fortran_data.h"
#include "dataio/formats/free_format.h"
#include "dataio/formats/html_copy.h"
#include "dataio/formats/lotus_worksheet.h"
#include "dataio/formats/matlab_file.h"
#include "dataio/formats/odbc_read.h"
#include "dataio/formats/portable_copy.h"
#include "dataio/formats/portable_read.h"
#include "dataio/formats/rtf_copy.h"
#include "dataio/formats/stata_dta.h"
#include "dataio/formats/tex_copy.h"
#include "dataio/formats/tsp_copy.h"
#include "dataio/formats/xml_copy.h"
#include "dataio/formats/xlsx_copy.h"
#include "dataio/formats/xlsx_read.h"
#include "dataio/sources/fred_read.h"
#include "dataio/table_copy.h"
#include "dataio/vendor/crsp_read.h"
#include "dataio/vendor/fame_copy.h"
#include "dataio/vendor/fame_read.h"
#include "dataio/vendor/haver_read.h"
#include "dataio/zolt_native.h"

// Each reader and writer class joins these factories as its format is
// built; until then every code answers null.
EBaseRead* MakeDataReader(int code) {
  switch (code) {
    case kFormatZOLT:
      return new DataZOLT;
    case kFormatPortable:
      return new DataPortable;
    case kFormatFRED:
      return new DataFRED;
    case kFormatCitibase:
      return new DataCitibase;
    case kFormatFAME:
      return new DataFAME;
    case kFormatCRSP:
      return new DataCRSP;
    case kFormatHaver:
      return new DataDLX;
    case kFormatFree:
      return new DataFree;
    case kFormatBinary:
      return new DataBinary;
    case kFormatFortran:
      return new DataFortran;
    case kFormatXLS:
      return new DataBIFF;
    case kFormatXLSX:
      return new DataXLSX;
    // One class reads these four codes and is given the code, whereas writing has a separate class
    // for three of them and none for kFormatDelimitedAlias.
    case kFormatDelimitedAlias:
    case kFormatPRN:
    case kFormatCDF:
    case kFormatTSD:
      return new DataPRN(code);
    case kFormatDIF:
      return new DataDIF;
    case kFormatWKS:
      return new DataWKS;
    case kFormatDBF:
      return new DataDBF;
    case kFormatWF1:
      return new DataWF1;
    case kFormatDTA:
      return new DataDTA;
    case kFormatMatlab:
      return new DataMatlab;
    case kFormatODBC:
      return new DataODBC;
    // Formats that can only be written, such as kFormatTSP, kFormatHTML or kFormatRTF, end here
    // too, so null does not mean that the code is unknown.
    default:
      return nullptr;
  }
}

EBaseCopy* MakeDataWriter(int code) {
  switch (code) {
    case kFormatZOLT:
      return new CopyZOLT;
    case kFormatPRN:
      return new CopyPRN;
    case kFormatCDF:
      return new CopyCSV;
    case kFormatTSD:
      return new CopyTDF;
    case kFormatPortable:
      return new CopyPortable;
    case kFormatFAME:
      return new CopyFAME;
    case kFormatTSP:
      return new CopyTSP;
    case kFormatHTML:
      return new CopyHTML;
    case kFormatTEX:
      return new CopyTEX;
    case kFormatXML:
      return new CopyXML;
    case kFormatXLSX:
      return new CopyXLSX;
    case kFormatRTF:
      return new CopyRTF;
    case kFormatFree:
      return new CopyFree;
    case kFormatBinary:
      return new CopyBinary;
    case kFormatFortran:
      return new CopyFortran;
    case kFormatXLS:
      return new CopyXLS;
    case kFormatDIF:
      return new CopyDIF;
    case kFormatWKS:
      return new CopyWKS;
    case kFormatDBF:
      return new CopyDBF;
    // Reached also by formats that can only be read, such as kFormatFRED, kFormatDTA or
    // kFormatODBC.
    default:
      return nullptr;
  }
}

EBaseRead* RequireDataReader(int code, const char* formatText) {
  EBaseRead* reader = MakeDataReader(code);
  // A null formatText becomes an empty string, so the message still gets text to insert.
  if (!reader) RaiseError(1551, "Reading", formatText ? formatText : "");
  return reader;
}

EBaseCopy* RequireDataWriter(int code, const char* formatText) {
  EBaseCopy* writer = MakeDataWriter(code);
  if (!writer) RaiseError(1551, "Writing", formatText ? formatText : "");
  return writer;
}

namespace {

// The writer must be built before its type can be tested. One that is not an ETableCopy is deleted
// here, since the caller gets only null and could not free it. For an unlisted code the cast and
// the delete both act on null, which C++ allows.
ReportTableWriter* MakeReportTableWriter(int code) {
  EBaseCopy* writer = MakeDataWriter(code);
  if (auto* table = dynamic_cast<ETableCopy*>(writer)) return table;
  delete writer;
  return nullptr;
}

}  // namespace

// Registers the function only; a writer is built when the maker is called with a code.
ZOLT_START_UP_CODE void InstallReportWriterMaker() { SetReportWriterMaker(MakeReportTableWriter); }
