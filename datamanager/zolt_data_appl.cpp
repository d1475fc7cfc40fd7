#include "datamanager/zolt_data_appl.h"

#include "datamanager/zolt_file_document.h"
#include "gui/framework/dialog.h"
#include "gui/printer/window_printer_dialogs.h"

// The About box: the program's line, the maker's lines and OK.
platform::DialogTemplate AboutTemplate() {
  using platform::ControlKind;
  platform::DialogTemplate t;
  t.title = "About ZOLTData";
  t.rect = {0, 0, 220, 110};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {85, 88, 50, 14}},
      {ControlKind::kGroupBox, 1000 + kDataAboutFrame, "", platform::kStyleNone, {8, 6, 204, 76}},
      {ControlKind::kStaticText, 1000 + kDataAboutProductLine, "ZOLTData for Windows (v. 9.20e)", platform::kStyleNone,
       {16, 16, 188, 10}},
      {ControlKind::kStaticText, 1000 + kDataAboutMaker, "Quenmark", platform::kStyleNone, {16, 34, 188, 8}},
      {ControlKind::kStaticText, 1000 + kDataAboutPurpose,
       "Native ZOL data files: import, export, edit and graph their series", platform::kStyleNone,
       {16, 46, 188, 16}},
      {ControlKind::kStaticText, 1000 + kDataAboutHelp, "Help: the Contents item of the Help menu",
       platform::kStyleNone,       {16, 66, 188, 8}},
  };
  return t;
}

ZOLTDataAppl::ZOLTDataAppl() : EWindowedApplication("ZOLTData 9.20") { ServePageSetupCommand(*this); }

ZOLTFileDocument* ZOLTDataAppl::CurrentDataWindow() {
  return dynamic_cast<ZOLTFileDocument*>(ZOLTDataDocument::CurrentDataFileWindow());
}

void ZOLTDataAppl::ShowAbout() {
  EDialog about(*this, AboutTemplate(), kDataAboutControls);
  about.RunModal();
}
