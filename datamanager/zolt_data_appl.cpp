/*
 * Names the application, hooks up page setup during construction and shows a modal About box made
 * from the maker's template.
 */
#include "datamanager/zolt_data_appl.h"

#include "datamanager/zolt_file_document.h"
#include "gui/framework/dialog.h"
#include "gui/printer/window_printer_dialogs.h"
#include "gui/window_dialogs/maker_about.h"

platform::DialogTemplate AboutTemplate() {
  return MakerAbout::Template("About ZOLTData", "ZOLTData for Windows (v. 9.20e)");
}

ZOLTDataAppl::ZOLTDataAppl() : EWindowedApplication("ZOLTData 9.20") { ServePageSetupCommand(*this); }

ZOLTFileDocument* ZOLTDataAppl::CurrentDataWindow() {
  // dynamic_cast turns a window of another class into null.
  return dynamic_cast<ZOLTFileDocument*>(ZOLTDataDocument::CurrentDataFileWindow());
}

void ZOLTDataAppl::ShowAbout() {
  EDialog about(*this, AboutTemplate(), MakerAbout::kControls);
  about.RunModal();
}
