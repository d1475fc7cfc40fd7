/*
 * Shows what is being printed and lets the user stop it, through a modeless box and the shared
 * PrinterState. OpenPrinterBox clears the abort flag and stores the box's window in abortBox; the
 * handler fills in the names when the box is initialised, and on Cancel or close raises aborted
 * and destroys the window. After that abortBox is kNoWindow, so ClosePrinterBox and
 * ShowPrinterBoxDocument do nothing. A document name set in PrinterState before the box opens
 * appears at once; ShowPrinterBoxDocument changes it later.
 */
#include "gui/printer/printer_box.h"

#include "gui/framework/center_dialog.h"
#include "gui/framework/modeless_dialogs.h"
#include "graphics/printing/printer_state.h"
#include "gui/framework/window_host.h"
#include "platform/gui_calls.h"

namespace {

using platform::ControlKind;
using platform::DialogControl;

// The printer and the way to it, as the box names them.
std::string PrinterName() {
  const SharedPrinterState& state = PrinterState();
  if (!state.settings.outputFile.empty()) return "PDF file";
  if (!state.settings.printer.empty()) return state.settings.printer;
  // No printer was chosen, so the default one is asked for; without printer access the name stays
  // empty and the reason is dropped.
  PrinterAccess access;
  std::string reason;
  return FindPrinterAccess(access, reason) ? access.printing->DefaultPrinter() : std::string();
}

std::string PortName() {
  const SharedPrinterState& state = PrinterState();
  return state.settings.outputFile.empty() ? std::string("CUPS") : state.settings.outputFile;
}

class PrinterBoxHandler : public platform::DialogHandler {
 public:
  long Handle(platform::WindowId dialog, const platform::DialogEvent& event) override {
    platform::WindowSystem* system = platform::GuiCalls::Instance().System();
    if (!system) return 0;
    platform::DialogSystem& dialogs = system->TemplateDialogs();
    switch (event.kind) {
      case platform::DialogEventKind::kInit: {
        const platform::Rect box = dialogs.DialogRect(dialog), screen = system->AvailableScreen();
        // Only sizes go in, so the result counts from the corner of the available area, whose
        // origin is added in the move.
        const DialogPosition at = CenterDialogPosition(box.width, box.height, screen.width, screen.height);
        dialogs.MoveDialog(dialog, screen.x + at.x, screen.y + at.y);
        dialogs.SetText(dialog, kPrinterBoxPrinter, PrinterName());
        dialogs.SetText(dialog, kPrinterBoxPort, PortName());
        dialogs.SetText(dialog, kPrinterBoxDocument, PrinterState().documentName);
        return 1;
      }
      case platform::DialogEventKind::kCommand:
        if (event.control != platform::kCancelId) return 0;
        [[fallthrough]];
      case platform::DialogEventKind::kClose:
        PrinterState().aborted = true;
        // Cleared before the window goes, so that ClosePrinterBox does not destroy it a second
        // time.
        PrinterState().abortBox = platform::kNoWindow;
        system->DestroyWindow(dialog);
        return 1;
      default:
        return 0;
    }
  }
};

PrinterBoxHandler& Handler() {
  // Static because the open dialog keeps using the handler after OpenPrinterBox returns; it has no
  // fields, so one serves every box.
  static PrinterBoxHandler handler;
  return handler;
}

}  // namespace

platform::DialogTemplate PrinterBoxTemplate() {
  platform::DialogTemplate box;
  box.title = "Print";
  box.fontFace = "Tahoma";
  box.pointSize = 9;
  box.rect = {0, 0, 200, 75};
  box.controls = {
      {ControlKind::kStaticText, -1, "Printing", platform::kStyleNone, {8, 6, 40, 9}},
      {ControlKind::kStaticText, kPrinterBoxDocument, "", platform::kStyleNone, {50, 6, 142, 9}},
      {ControlKind::kStaticText, -1, "on the", platform::kStyleNone, {8, 18, 40, 9}},
      {ControlKind::kStaticText, kPrinterBoxPrinter, "", platform::kStyleNone, {50, 18, 142, 9}},
      {ControlKind::kStaticText, -1, "on", platform::kStyleNone, {8, 30, 40, 9}},
      {ControlKind::kStaticText, kPrinterBoxPort, "", platform::kStyleNone, {50, 30, 142, 9}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", platform::kStyleDefault, {75, 52, 50, 14}},
  };
  return box;
}

bool OpenPrinterBox(WindowHost& host) {
  SharedPrinterState& state = PrinterState();
  // A Cancel from an earlier job would otherwise still be set for this one.
  state.aborted = false;
  state.abortBox = CreateModelessDialog(host, PrinterBoxTemplate(), &Handler());
  return state.abortBox != platform::kNoWindow;
}

void ClosePrinterBox(WindowHost& host) {
  SharedPrinterState& state = PrinterState();
  if (state.abortBox == platform::kNoWindow) return;
  DestroyModelessDialog(host, state.abortBox);
  state.abortBox = platform::kNoWindow;
}

void ShowPrinterBoxDocument(WindowHost& host, const std::string& name) {
  platform::WindowSystem* system = host.System();
  const platform::WindowId box = PrinterState().abortBox;
  if (!system || box == platform::kNoWindow) return;
  platform::GuiCalls::Instance().Call([&] {
    // Asked again on the GUI thread, since a Cancel may have destroyed the box after its id was
    // copied.
    if (system->IsWindow(box)) system->TemplateDialogs().SetText(box, kPrinterBoxDocument, name);
  });
}
