#pragma once
// The graph wizard: series moved into a base and an overlay list, a style
// for each, and labels, key, time axis and value axis on four pages; OK
// writes GRAPH with its options and one "#" line per series.
#include <memory>

#include "gui/framework/dialog_tab_set.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/graph/graph_item_list.h"

// What the wizard keeps from one OK to the next opening.
struct GraphWizardSettings {
  int baseStyle = 0;
  int overlayStyle = 0;
  int keyPosition = 0;
  int timeLabels = 0;
  int valueLabels = 0;
  int valueTicks = 0;
  bool sameScale = false;
  bool keyBox = true;
};
inline constexpr auto& SavedGraphWizardSettings = SavedWizardSettings<GraphWizardSettings>;

class GraphDialogClass : public WizardDialogClass {
 public:

  explicit GraphDialogClass(WindowHost& host);
  ~GraphDialogClass() override;
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;
  void OnTabPageSelected(int page) override;

 private:
  // The page of the time axis, which holds the grid and shading combos.
  static constexpr int kTimeAxisPage = 2;
  void UpdateControls();
  // Every selected available series to the list.
  void AddSeries(GraphItemList& list, int control);
  void RemoveSeries(GraphItemList& list, int control);
  // A number field that is blank or a number; the number in *value.
  bool OptionalNumber(int n, double* value, double min);

  std::unique_ptr<SeriesSelectList> available_;
  GraphItemList base_, overlay_;
  std::unique_ptr<GraphItemSelectList> baseList_, overlayList_;
  DialogTabSet tabs_;
  bool seriesCombosFilled_ = false;
};

// The wizard, modally; the Data/Graphics menu's runner.
void RunGraphWizard(WindowHost& host);
