/*
 * Derives menu states from the window: read-only rules out commands that change data, an empty
 * window those that need a series. UpdateApplicationMenus combines both tests with the chosen
 * scatter series.
 */
#include "datamanager/zolt_file_document.h"

#include "datamanager/data_manager_commands.h"
#include "datamanager/transfer_formats.h"
#include "gui/twod/document_menus.h"

ZOLTFileDocument::ZOLTFileDocument(WindowHost& host) : EWindow(host), EDocument(host), ZOLTDataDocument(host) {}

ZOLTFileDocument::~ZOLTFileDocument() = default;

int ZOLTFileDocument::SeriesInWindow() {
  int count = 0;
  // Entries are numbered from 1, and deleted ones keep their place, so EntryCount alone would be
  // too high.
  for (int item = 1; item <= EntryCount(); ++item)
    if (Entry(item)->state != kEntryDeleted) ++count;
  return count;
}

void ZOLTFileDocument::UpdateApplicationMenus() {
  using namespace datacommand;
  WindowHost& host = Host();
  // The host's general states come first: called later, this would undo the ones set below.
  host.UpdateMenuStates();
  const bool editable = !GetReadOnly();
  const bool any = SeriesInWindow() > 0;
  for (const TransferMenuItem& item : TransferMenuItems()) {
    if (item.direction == TransferDirection::kImport && editable) EnableDocumentCommand(host, item.id, true);
    if (item.direction == TransferDirection::kExport && any) EnableDocumentCommand(host, item.id, true);
  }
  for (int id : {kRename, kChangeStartDate, kFormPanel, kRedateFourDigits})
    EnableDocumentCommand(host, id, any && editable);
  for (int id : {kEditSeries, kPrintSeries, kBasicStatistics, kTransformations, kTimeSeriesGraph, kSetScatterX,
                 kFrequencyPlot, kBoxPlot})
    EnableDocumentCommand(host, id, any);
  EnableDocumentCommand(host, kCreateSeries, editable);
  EnableDocumentCommand(host, kCompactExpand, false);
  // Scatter needs an X series, which Set X for Scatter chooses.
  EnableDocumentCommand(host, kScatter, any && ScatterX() >= 1);
}
