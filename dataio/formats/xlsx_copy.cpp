#include "dataio/formats/xlsx_copy.h"

#include <filesystem>
#include <string>

#include "core/io/durable_file.h"
#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "xlsx/workbook.h"

namespace {
constexpr long kMostRows = 1048576;
constexpr long kMostColumns = 16384;
constexpr int kPartsFolderFailed = 3260;
constexpr int kTargetFolderFailed = 3261;

// The folder the workbook goes into, named whole.
std::string FolderOf(const std::string& target) {
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::path(target).parent_path();
  return (folder.empty() ? std::filesystem::current_path(ignored) : folder).string();
}
}  // namespace

CopyXLSX::CopyXLSX() : workbook_(std::make_unique<CWorkbook>()) {}

CopyXLSX::~CopyXLSX() = default;

void CopyXLSX::BeginFile(std::int32_t rows, std::int32_t columns) {
  // A sheet holds 1,048,576 rows of 16,384 columns; a larger one would
  // be a workbook no spreadsheet opens.
  if (rows > kMostRows) RaiseError(1501, "row count", static_cast<long>(rows), 0L, kMostRows);
  if (columns > kMostColumns) RaiseError(1501, "column count", static_cast<long>(columns), 0L, kMostColumns);
  if (workbook_ && !sheet_) sheet_ = workbook_->AddSheet("Sheet1");
}

void CopyXLSX::BeginRow(std::int32_t) {
  if (sheet_) sheet_->BeginRow();
}

void CopyXLSX::EndRow(std::int32_t) {
  if (sheet_) sheet_->EndRow();
}

void CopyXLSX::WriteLabel(std::int32_t, std::int32_t, const char* text) {
  if (sheet_) sheet_->AddSharedTextCell(text ? text : "", 0);
}

void CopyXLSX::WriteReal(std::int32_t, std::int32_t, double value, const char*) {
  if (!sheet_) return;
  // A missing value among WRITE's items is #N/A, as an XLS file holds it:
  // READ takes items in order, and an empty cell would be no item. A table
  // of series keeps its missing values as empty cells (WriteNA), their
  // places fixed by the headings and dates.
  if (IsNA(value)) sheet_->AddMissingCell(0);
  else sheet_->AddNumberCell(value, 0);
}

void CopyXLSX::WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char*, std::int32_t) {
  if (IsNA(value)) WriteNA(row, column);
  else WriteReal(row, column, value, nullptr);
}

void CopyXLSX::WriteInteger(std::int32_t, std::int32_t, std::int32_t value) {
  if (sheet_) sheet_->AddIntCell(value, 0);
}

void CopyXLSX::WriteEmpty(std::int32_t, std::int32_t) {
  if (sheet_) sheet_->SkipCell();
}

void CopyXLSX::WriteNA(std::int32_t, std::int32_t) {
  if (sheet_) sheet_->SkipCell();
}

void CopyXLSX::EndFile() {
  if (!workbook_) return;
  std::unique_ptr<CWorkbook> workbook = std::move(workbook_);
  sheet_ = nullptr;
  auto* u = dynamic_cast<UNIT*>(unit);
  UNIT* io = u ? u->IoUnit() : nullptr;
  const std::string target = io ? io->FileName() : std::string();
  if (target.empty()) RaiseError(1811, "Write Workbook", 0L, ": the output is not a file");
  // The workbook is saved beside the file and replaces it whole: the empty
  // replacement the unit made for it goes unused.
  if (auto* file = dynamic_cast<FILEDEVICE*>(io->Device())) file->Abandon();
  if (io->Close() != 0) io->Device()->RaiseWriteFailure();
  const bool saved = workbook->Save(target);
  const int error = workbook->SaveError();
  const bool inTemporary = workbook->SaveFailedIn() == CWorkbook::FailedFolder::kTemporary;
  const std::string temporary = workbook->TemporaryParent();
  workbook.reset();
  // A workbook not saved leaves the old file as it was. The message names
  // the folder that could not take the files: a full temporary folder
  // needs another TMPDIR, a full target folder room there.
  if (saved) return;
  if (inTemporary) RaiseError(kPartsFolderFailed, target, temporary, SystemReason(error));
  RaiseError(kTargetFolderFailed, target, FolderOf(target), SystemReason(error));
}
