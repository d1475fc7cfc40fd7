#include "dataio/formats/xlsx_copy.h"

#include <cstdio>
#include <string>

#include "core/io/durable_file.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "xlsx/workbook.h"

CopyXLSX::CopyXLSX() : workbook_(std::make_unique<CWorkbook>()) {}

CopyXLSX::~CopyXLSX() = default;

void CopyXLSX::BeginFile(std::int32_t, std::int32_t) {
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
  if (IsNA(value)) sheet_->SkipCell();
  else sheet_->AddNumberCell(value, 0);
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
  // The unit made the file; the workbook replaces it whole.
  if (io->Close() != 0) io->Device()->RaiseWriteFailure();
  const bool saved = workbook->Save(target);
  const int error = workbook->SaveError();
  workbook.reset();
  if (!saved) {
    std::remove(target.c_str());
    RaiseError(1811, "Write Workbook", 0L, SystemReason(error));
  }
}
