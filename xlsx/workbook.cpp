#include "xlsx/workbook.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/io/durable_file.h"
#include "core/io/replacement_file.h"
#include "xlsx/package_names.h"
#include "xlsx/part_file.h"
#include "xlsx/xml_writer.h"
#include "xlsx/zip_writer.h"

CWorkbook::CWorkbook() : partNames_(kFixedPartNames, kFixedPartNames + part::kFixedCount) {
  styles_.Clear();
  Style style;
  style.numFormat.id = 0;
  styles_.AddStyle(style);
  style.numFormat.id = 1;
  style.fill.pattern = 17;  // gray125
  styles_.AddStyle(style);
}

CWorkbook::~CWorkbook() {
  // The sheets' files close before their folder goes.
  sheets_.clear();
  folder_.Remove();
}

CWorksheet* CWorkbook::AddSheet(const std::string& title) {
  const auto index = static_cast<std::int32_t>(sheets_.size() + 1);
  auto sheet = std::make_unique<CWorksheet>(index, folder_.Path());
  sheet->SetTitle(title);
  sheet->SetSharedStrings(&sharedStrings_);
  sheets_.push_back(std::move(sheet));
  return sheets_.back().get();
}

bool CWorkbook::AnyFormula() const {
  for (const auto& sheet : sheets_)
    if (sheet->HasFormula()) return true;
  return false;
}

bool CWorkbook::Fail(FailedFolder folder, int error) {
  if (failedIn_ == FailedFolder::kNone) {
    failedIn_ = folder;
    saveError_ = error ? error : EIO;
  }
  return false;
}

bool CWorkbook::WritePart(const std::string& name, const std::function<void(XmlWriter&)>& body) {
  PartFile file(folder_.Path() + "/" + name);
  {
    XmlWriter xml(file.Stream());
    body(xml);
  }
  return file.Close() || Fail(FailedFolder::kTemporary, file.Error());
}

bool CWorkbook::ZipParts(const std::string& archive) {
  ZipHandle* zip = OpenZipArchive(archive);
  if (!zip) return Fail(FailedFolder::kTarget, errno);
  bool ok = true;
  for (const std::string& name : partNames_) {
    const std::uint32_t result = AddZipEntry(zip, name, folder_.Path() + "/" + name);
    if (result != zipresult::kOk) {
      // A part that cannot be read back is the temporary folder's fault.
      ok = Fail(result == zipresult::kCannotOpen ? FailedFolder::kTemporary : FailedFolder::kTarget, errno);
      break;
    }
  }
  // A central directory that came short leaves no valid archive.
  if (CloseZipArchive(zip) != zipresult::kOk) ok = Fail(FailedFolder::kTarget, errno);
  return ok;
}

bool CWorkbook::Save(const std::string& target) {
  // What killed saves of the target left beside it goes as a save starts,
  // also when this one fails before its archive is made.
  RemoveLeftoverReplacements(target);
  bool ok = !folder_.Path().empty() || Fail(FailedFolder::kTemporary, folder_.Error());
  ok = ok && WriteCoreProperties() && WriteAppProperties() && WriteContentTypes() && WriteTheme() &&
       WriteSharedStrings() && WriteStyles() && WriteWorkbook();
  for (std::size_t i = 0; ok && i < sheets_.size(); ++i) {
    partNames_.push_back(WorksheetPartName(sheets_[i]->Index()));
    ok = sheets_[i]->Save() || Fail(FailedFolder::kTemporary, sheets_[i]->WriteError());
  }
  // The archive is made beside the target and becomes it only when
  // complete. Its descriptor stays open up to the rename: the lock it holds
  // tells a save under way from one a killed process left.
  std::string archive;
  int held = -1;
  if (ok) {
    held = CreateReplacementFile(target, archive);
    ok = held >= 0 || Fail(FailedFolder::kTarget, errno);
  }
  ok = ok && ZipParts(archive);
  bool replaced = false;
  if (ok) {
    replaced = PutReplacementInPlace(archive, target) == 0;
    ok = (replaced || Fail(FailedFolder::kTarget, errno)) && (SyncFolderOf(target) || Fail(FailedFolder::kTarget, errno));
  }
  if (held >= 0 && !replaced) RemoveFile(archive);
  if (held >= 0) ::close(held);
  folder_.Remove();
  return ok;
}
