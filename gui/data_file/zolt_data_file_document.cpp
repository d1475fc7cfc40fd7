/*
 * Opens native data windows and points the DATA unit at the file of a window that has opened. The
 * unit is touched only from OnOpened, after the base class has done its part.
 */
#include "gui/data_file/zolt_data_file_document.h"

#include "core/io/unit_table.h"
#include "gui/framework/alert_errors.h"

namespace {

void BindDataUnitToFile(const std::string& path) {
  UNIT* unit = UnitTable::FindUnit("DATA", UnitTable::kCreate);
  const int previous = unit->Mode();
  // The old binding's file is let go before the unit is reset.
  if (!unit->Alias() && unit->Device() && unit->Device()->HasHandle()) unit->Close();
  unit->ResetState();
  // The mode read before the reset is carried over, less writing, creating and sharing, plus
  // binary.
  unit->SetMode((previous & ~(unitmode::kWrite | unitmode::kCreate | unitmode::kShare)) | unitmode::kBinary);
  unit->SetFileName(path);
}

}  // namespace

void ZOLTDataFileDocument::OnOpened() {
  ZOLTDataDocument::OnOpened();
  // The unit table is the interpreter's while it runs.
  if (IsUntitled() || OpenResultCode() == kNotOpen || Host().IsBusy()) return;
  BindDataUnitToFile(Path());
}

ZOLTDataFileDocument* OpenDataFileWindow(WindowHost& host, const std::string& path) {
  auto* window = new ZOLTDataFileDocument(host);
  int opened = 0;
  // An error is shown here and goes no further, so `opened` stays 0 and the window is closed
  // below.
  RunShowingErrors([&] { opened = window->OpenPath(path); });
  if (!opened) {
    window->CloseWithoutPrompt();
    return nullptr;
  }
  window->Activate();
  return window;
}

ZOLTDataFileDocument* NewDataFileWindow(WindowHost& host) {
  auto* window = new ZOLTDataFileDocument(host);
  window->InitNew();
  window->Activate();
  return window;
}
