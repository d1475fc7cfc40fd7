#include "xlsx/workbook.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/io/durable_file.h"
#include "core/io/replacement_file.h"
#include "xlsx/package_names.h"
#include "xlsx/package_paths.h"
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
  folder_ = MakeTemporaryFolder("xlsx_");
  if (folder_.empty()) folderError_ = errno;
}

CWorkbook::~CWorkbook() {
  sheets_.clear();
  RemoveTemporaryFiles();
}

CWorksheet* CWorkbook::AddSheet(const std::string& title) {
  const auto index = static_cast<std::int32_t>(sheets_.size() + 1);
  auto sheet = std::make_unique<CWorksheet>(index, folder_);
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

bool CWorkbook::WritePart(const std::string& name, const std::function<void(XmlWriter&)>& body) {
  const std::string path = folder_ + "/" + name;
  MakePathFolders(path);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  {
    XmlWriter xml(file);
    body(xml);
  }
  file.close();
  return !file.fail();
}

void CWorkbook::RemoveTemporaryFiles() {
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  folder_.clear();
}

bool CWorkbook::ZipParts(const std::string& archive) {
  ZipHandle* zip = OpenZipArchive(archive);
  if (!zip) return false;
  bool ok = true;
  for (const std::string& name : partNames_) {
    if (AddZipEntry(zip, name, folder_ + "/" + name) != zipresult::kOk) {
      ok = false;
      break;
    }
  }
  // A central directory that came short leaves no valid archive.
  if (CloseZipArchive(zip) != zipresult::kOk) ok = false;
  return ok;
}

bool CWorkbook::Save(const std::string& target) {
  errno = folderError_;
  bool ok = !folder_.empty() && WriteCoreProperties() && WriteAppProperties() && WriteContentTypes() &&
            WriteTheme() && WriteSharedStrings() && WriteStyles() && WriteWorkbook();
  for (std::size_t i = 0; ok && i < sheets_.size(); ++i) {
    partNames_.push_back(WorksheetPartName(sheets_[i]->Index()));
    ok = sheets_[i]->Save();
  }
  // The archive is made beside the target and becomes it only when
  // complete. Its descriptor stays open up to the rename: the lock it holds
  // tells a save under way from one a killed process left.
  std::string archive;
  const int held = ok ? CreateReplacementFile(target, archive) : -1;
  if (ok) ok = held >= 0 && ZipParts(archive);
  if (ok) {
    replaced_ = PutReplacementInPlace(archive, target) == 0;
    ok = replaced_ && SyncFolderOf(target);
  }
  if (!ok) saveError_ = errno;
  if (!ok && held >= 0 && !replaced_) RemoveFile(archive);
  if (held >= 0) ::close(held);
  RemoveTemporaryFiles();
  return ok;
}
