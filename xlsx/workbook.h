#pragma once
// The entry of the spreadsheet package writer: a caller makes a workbook,
// adds worksheets, fills them row by row and saves the workbook to a target
// path. Every part is a file in a private temporary folder; Save writes the
// parts that are not worksheets, packs all of them into the target with the
// zip archive writer and removes the folder. The workbook owns what the
// parts share: the part list, the shared-string table, the styles and the
// worksheets.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

  // The system's error number behind a failed Save (0 when it had none).
  int SaveError() const { return saveError_; }

  StyleManager& Styles() { return styles_; }
  const std::string& TemporaryFolder() const { return folder_; }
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
  void RemoveTemporaryFiles();

  std::string folder_;
  int folderError_ = 0;  // why the temporary folder could not be made
  int saveError_ = 0;
  bool replaced_ = false;
  std::vector<std::string> partNames_;
  std::vector<std::unique_ptr<CWorksheet>> sheets_;
  SharedStringTable sharedStrings_;
  StyleManager styles_;
};
