// Export through the Save dialog, with the format used last preselected.
#include <string>
#include <vector>

#include "dataio/format_registry.h"
#include "core/text/disk_file.h"
#include "gui/export/export_document.h"
#include "gui/framework/file_dialogs.h"

namespace {

// For the whole run, whatever window exported last.
int preselectedFormat = kFormatCDF;

}  // namespace

int EExportDocument::ExportWithDialog(const std::string& caption) {
  const std::vector<int> formats(std::begin(kExportFormats), std::end(kExportFormats));
  std::string path;
  if (ChooseFileName(path, caption, formats, preselectedFormat, kFileWrite) < 0) return 0;
  const int format = GetLastFileType();
  preselectedFormat = format;
  int selectionOnly = 0;
  if (SelectionNotEmpty()) {
    if (platform::WindowSystem* system = Host().System())
      selectionOnly = system->MessageBox(Host().OwnerFrame(), "Selection Only?", "", platform::BoxButtons::kYesNo,
                                         platform::BoxAnswer::kYes) == platform::BoxAnswer::kYes;
  }
  return ExportToFile(format, selectionOnly, path);
}
