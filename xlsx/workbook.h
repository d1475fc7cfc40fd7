#pragma once
// The entry of the spreadsheet package writer: a caller makes a workbook,
// adds worksheets, fills them row by row and saves the workbook to a target
// path. Every part is a file in a private temporary folder (PartsFolder:
// one a killed process left goes when the next workbook is made); Save
// writes the parts that are not worksheets, packs all of them into the
// target with the zip archive writer and removes the folder. The workbook
// owns what the parts share: the part list, the shared-string table, the
// styles and the worksheets.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xlsx/package_paths.h"
#include "xlsx/styles.h"
#include "xlsx/worksheet.h"

class XmlWriter;

class CWorkbook {
 public:
  // Registers the two cell formats every workbook has: 0 the default,
  // 1 the default with the gray125 fill. The temporary folder is made here.
  CWorkbook();
  // Deletes the worksheets and removes the temporary folder if Save has not.
  virtual ~CWorkbook();
  CWorkbook(const CWorkbook&) = delete;
  CWorkbook& operator=(const CWorkbook&) = delete;

  // A new worksheet, owned by the workbook; the title is cut to 31
  // characters.
  CWorksheet* AddSheet(const std::string& title);
  // Writes and zips the whole package; the target is replaced only by a
  // complete archive. False when any part, the archive or its
  // placing failed. Called once.
  bool Save(const std::string& target);

  // Why Save failed: the system's error number, and the folder that could
  // not take the files: the temporary one (its parts) or the target's (the
  // archive).
  enum class FailedFolder { kNone, kTemporary, kTarget };
  int SaveError() const { return saveError_; }
  FailedFolder SaveFailedIn() const { return failedIn_; }

  StyleManager& Styles() { return styles_; }
  const std::string& TemporaryFolder() const { return folder_.Path(); }
  // The folder the temporary one is made in ($TMPDIR, else /tmp).
  const std::string& TemporaryParent() const { return folder_.Parent(); }
  const std::vector<std::string>& PartNames() const { return partNames_; }

 private:
  // Writes one part file through an XmlWriter; false when it did not reach
  // the disk whole.
  bool WritePart(const std::string& name, const std::function<void(XmlWriter&)>& body);
  bool WriteCoreProperties();
  bool WriteAppProperties();
  bool WriteContentTypes();
  bool WriteCalcChain();
  bool WriteTheme();
  bool WriteSharedStrings();
  bool WriteStyles();
  bool WriteWorkbook();
  bool AnyFormula() const;
  bool ZipParts(const std::string& archive);
  // Notes why Save fails (the first failure only); false.
  bool Fail(FailedFolder folder, int error);

  PartsFolder folder_;
  int saveError_ = 0;
  FailedFolder failedIn_ = FailedFolder::kNone;
  std::vector<std::string> partNames_;
  std::vector<std::unique_ptr<CWorksheet>> sheets_;
  SharedStringTable sharedStrings_;
  StyleManager styles_;
};
