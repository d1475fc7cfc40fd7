/*
 * Connects units to text windows. A device writes to its own window if it has one, otherwise to
 * the application's current output target, and reads from the application's hand-off.
 * OpenUnitWindow binds a unit to a new window, and ForgetUnitWindow undoes the link.
 */
#include "app/window_device.h"

#include "app/program_text_document.h"
#include "app/zolt_application.h"
#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "app/batch/text_devices.h"
#include "platform/gui_calls.h"

namespace {

// Mode of a unit shown in a window: written, fixed to its device.
constexpr int kUnitWindowMode = 0x83;
constexpr int kUnitWindowDroppedBits = 0x04 | 0x08;

}  // namespace

int WINDOWDEVICE::ReadChar(int) { return application_.HandOff().ReadChar(); }

int WINDOWDEVICE::Put(int kind, const char* text) {
  if (kind != kLine || !text) return 1;
  ProgramTextDocument* target = window_ ? window_ : application_.Roles().OutputTarget();
  if (target) target->WriteOutput(text);
  return 1;
}

void WINDOWDEVICE::Detach() {
  UNITDEVICE::Detach();
  window_ = nullptr;
}

void InstallWindowDevices(ZOLTAppl& application) {
  for (const char* name : {"SCREEN", "KEYBOARD"}) {
    UNIT* unit = UnitTable::FindUnit(name, UnitTable::kCreate);
    // A unit that already has a window device keeps it, along with its window, so a repeated call
    // changes nothing here.
    if (!dynamic_cast<WINDOWDEVICE*>(unit->Device())) unit->SetDevice(new WINDOWDEVICE(application));
  }
  UnitTable::UpdateTargets();
}

void ForgetUnitWindow(ProgramTextDocument& window) {
  // Goes through the whole unit list without stopping at a match. Later lines of such a unit go to
  // the output target.
  for (UNIT* unit = UnitTable::First(); unit; unit = unit->Next())
    if (auto* device = dynamic_cast<WINDOWDEVICE*>(unit->Device()); device && device->Window() == &window)
      device->SetWindow(nullptr);
}

bool OpenUnitWindow(ZOLTAppl& application, const char* unitName, const std::string& path) {
  if (!application.System()) return false;
  UNIT* unit = UnitTable::FindUnit(unitName, UnitTable::kCreate);
  const int mode = unit->Mode();
  unit->ResetState();
  // The mode was taken before the reset. For example, 0x1C loses 0x0C and becomes 0x93.
  unit->SetMode((mode & ~kUnitWindowDroppedBits) | kUnitWindowMode);
  unit->SetFileName(path);
  ProgramTextDocument* window = nullptr;
  platform::GuiCalls::Instance().Call([&] {
    window = application.MakeProgramWindow();
    window->SetUnitWindow(1);
    window->SetFilePath(path);
    application.ActivateWhenRunEnds(window);
  });
  auto* device = new WINDOWDEVICE(application);
  unit->SetDevice(device);
  device->SetWindow(window);
  UnitTable::UpdateTargets();
  return true;
}
