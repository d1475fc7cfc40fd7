#pragma once
// The graph settings wizard, "Graph Parameters (GRPARM)": the fonts of
// the nine kinds of graph text; "Change" (or a double click) picks a new
// font for the first selected kind, and OK writes GRPARM lines for the
// kinds whose font changed.
#include <memory>

#include "wizards/framework/wizard_dialog.h"
#include "wizards/graph_settings/graph_font_list.h"

// The wizard's template and its controls by dialog number (the template
// id is the number + 1000; OK and Cancel are platform::kOkId and
// kCancelId).
enum GRPARMControl : int {
  kGRPARMFontsLabel = 3,
  kGRPARMFonts = 4,
  kGRPARMChange = 5,
  kGRPARMControls = kGRPARMChange,
};
platform::DialogTemplate GRPARMTemplate();

// The font list, telling the dialog whether its last event was a double
// click (keys reach the dialog too).
class GRPARMFontList : public GraphFontSelectList {
 public:
  int OnMouse(int action, int keys, int x, int y) override;
  int OnKey(int message, int key, int isKeyDown) override;
  bool DoubleClicked() const { return doubleClicked_; }

 private:
  bool doubleClicked_ = false;
};

class GRPARMDialogClass : public WizardDialogClass {
 public:
  GRPARMDialogClass(WindowHost& host, GRPARMFontList& fonts);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  GRPARMFontList& fonts_;
};

// The GRPARM lines that set the changed fonts of the list: rows that keep
// their face share one line per bold and italic pair, then rows with a new
// face one line per face, bold and italic, each group in the order of its
// first row. Nothing when no font changed.
void WriteGRPARMLines(WizardText& text, const GraphFontList& fonts);

// The wizard, modally; the Data/Graphics menu's runner.
void RunGRPARMWizard(WindowHost& host);
