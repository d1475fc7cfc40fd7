// The Graphics menu's settings and the X series of scatters; the graphs
// themselves are in transformations_graph.cpp and scatter_graph.cpp.
#include <vector>

#include "datamanager/zolt_data_appl.h"
#include "datamanager/zolt_file_document.h"
#include "gui/graph/labels_dialog.h"
#include "gui/graph/types_dialog.h"

void ZOLTDataAppl::SetScatterX(ZOLTFileDocument& window) {
  const std::vector<int> selected = window.SelectedEntries();
  if (selected.empty()) return;
  window.SetScatterXEntry(selected.front());
  // Scatter is offered from now on.
  window.SetMenusStale();
}

int ZOLTDataAppl::SetGraphLabels(WindowHost& host) { return RunLabelsDialog(host); }

int ZOLTDataAppl::SetGraphTypes(WindowHost& host) { return RunTypesDialog(host); }
