// Which menu commands the data manager offers: every data command greyed
// until a data window enables its own; the File, Edit, View and Window
// commands by whether windows exist.
#include "datamanager/data_manager_commands.h"
#include "datamanager/series_graph_commands.h"
#include "datamanager/transfer_formats.h"
#include "datamanager/zolt_data_appl.h"
#include "gui/framework/command_ids.h"

void ZOLTDataAppl::UpdateMenuStates() {
  for (const TransferMenuItem& item : TransferMenuItems()) EnableMainMenuItem(item.id, false);
  for (const SeriesGraphItem& item : SeriesGraphItems())
    if (item.id != datacommand::kSetLabels && item.id != datacommand::kSetTypes) EnableMainMenuItem(item.id, false);
}

void ZOLTDataAppl::SetDocumentMenuState(int hasDocuments) {
  const bool windows = hasDocuments != 0;
  UpdateMenuStates();
  EnableSubmenuItems(command::kUndo, windows);
  EnableSubmenuItems(command::kChangeLayout, windows);
  for (int id : {datacommand::kImportZolt, command::kMerge, command::kExport, command::kPrint})
    EnableMainMenuItem(id, false);
  for (int id : {command::kNewTextWindow, command::kOpen, command::kPageSetup, command::kDirectory, command::kExit})
    EnableMainMenuItem(id, true);
  for (int id : {command::kClose, command::kSave, command::kSaveAs, command::kTileHorizontal, command::kTileVertical,
                 command::kCascade})
    EnableMainMenuItem(id, windows);
}
