/*
 * Runs the font wizard and turns its result into GRPARM lines. The list edits a working copy of
 * the fonts while the dialog is open; ApplyResults hands that copy to WriteGRPARMLines, which
 * gathers the changed rows into groups with equal options and writes a line for each group. The
 * mouse and key handlers of the list keep a flag that tells OnControl whether to open the font
 * dialog.
 */
#include "wizards/graph_settings/grparm_dialog.h"

#include <string>
#include <vector>

#include "graphics/settings/graph_settings.h"
#include "graphics/styles/font_faces.h"
#include "graphics/styles/graph_font_spec.h"
#include "platform/key_codes.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/graph_settings/graph_settings_menu_commands.h"
#include "wizards/wizard_commands.h"

using platform::ControlKind;

platform::DialogTemplate GRPARMTemplate() {
  platform::DialogTemplate t;
  t.title = "Graph Parameters (GRPARM)";
  t.rect = {0, 0, 260, 150};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {140, 130, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", platform::kStyleNone, {200, 130, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kGRPARMFontsLabel), "Label Type", platform::kStyleNone, {8, 6, 120, 8}},
      {ControlKind::kDialogList, platform::DialogControlId(kGRPARMFonts), "", platform::kStyleVScroll, {8, 16, 244, 106}},
      {ControlKind::kPushButton, platform::DialogControlId(kGRPARMChange), "Change", platform::kStyleNone, {8, 130, 50, 14}},
  };
  return t;
}

namespace {

// Rows that go on one GRPARM line: a new face (-1 when the face stays),
// bold, italic.
struct GRPARMGroup {
  int face;
  bool bold, italic;
  std::vector<int> rows;
};

// A linear search keeps the groups in the order of their first rows. A row joins a group only if
// face, bold and italic all match; size plays no part, since it is written per row.
void AddToGroup(std::vector<GRPARMGroup>& groups, int face, const GraphFontSpec& spec, int row) {
  for (GRPARMGroup& g : groups)
    if (g.face == face && g.bold == spec.Bold() && g.italic == spec.Italic()) {
      g.rows.push_back(row);
      return;
    }
  groups.push_back({face, spec.Bold(), spec.Italic(), {row}});
}

}  // namespace

int GRPARMFontList::OnMouse(int action, int keys, int x, int y) {
  // The flag is set before the base class handles the event, so it is already right if that
  // handling leads to OnControl. Other mouse actions leave it as it was.
  if (action == platform::kMouseDown || action == platform::kMouseDoubleClick)
    doubleClicked_ = action == platform::kMouseDoubleClick;
  return GraphFontSelectList::OnMouse(action, keys, x, y);
}

int GRPARMFontList::OnKey(int message, int key, int isKeyDown) {
  // Without this, a key pressed after a double click would still look like a double click and open
  // the font dialog again.
  doubleClicked_ = false;
  return GraphFontSelectList::OnKey(message, key, isKeyDown);
}

void WriteGRPARMLines(WizardText& text, const GraphFontList& fonts) {
  std::vector<GRPARMGroup> sameFace, newFace;
  for (int row = 0; row < kGraphFontRoles; ++row) {
    if (!fonts.Changed(row)) continue;
    const GraphFontSpec spec(fonts.Spec(row));
    const GraphFontSpec current(TheGraphSettings()[GraphFontRoles()[static_cast<std::size_t>(row)].slot]);
    // The face -1 marks a group that needs no FONT option. If Header and Footer keep their faces
    // and become bold at sizes 24 and 14, they form one group with BOLD and the parameters HEADER
    // 24 FOOTER 14.
    if (spec.FaceIndex() == current.FaceIndex()) AddToGroup(sameFace, -1, spec, row);
    else AddToGroup(newFace, spec.FaceIndex(), spec, row);
  }
  if (sameFace.empty() && newFace.empty()) return;
  text.BeginInsertion();
  for (const std::vector<GRPARMGroup>* pass : {&sameFace, &newFace}) {
    for (const GRPARMGroup& g : *pass) {
      // The option and parameter lists are reached through shared accessors and filled anew for
      // each group, so they are started again before each line.
      StartWizardLists();
      if (g.face >= 0) WizardOptions().Add(("FONT=\"" + GetFontFaceNameByIndex(g.face) + "\"").c_str());
      if (g.bold) WizardOptions().Add("BOLD");
      if (g.italic) WizardOptions().Add("ITALIC");
      for (const int row : g.rows) {
        WizardParameters().Add(GraphFontRoles()[static_cast<std::size_t>(row)].keyword);
        WizardParameters().AddFormat("%d", GraphFontSpec(fonts.Spec(row)).Size());
      }
      text.WriteInstructionLine("GRPARM", &WizardOptions(), &WizardParameters(), 0);
    }
  }
  text.EndInsertion();
}

GRPARMDialogClass::GRPARMDialogClass(WindowHost& host, GRPARMFontList& fonts)
    : WizardDialogClass(host, GRPARMTemplate(), kGRPARMControls), fonts_(fonts) {}

void GRPARMDialogClass::InitDialog() {
  AttachSelectList(kGRPARMFonts, &fonts_);
  fonts_.ResetView();
}

int GRPARMDialogClass::OnControl(int control, int message, int code) {
  // Single clicks and keys in the list arrive here too, hence the test for a double click; the
  // Change button needs none.
  if (control == kGRPARMChange || (control == kGRPARMFonts && fonts_.DoubleClicked())) fonts_.ChangeSelectedFont();
  return 1;
}

void GRPARMDialogClass::ApplyResults() { WriteGRPARMLines(*this, fonts_.Fonts()); }

int GRPARMDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kGraphSettingsWizard, context, topic);
}

void RunGRPARMWizard(WindowHost& host) {
  // The dialog holds only a reference to the list, so the list is created first and destroyed
  // after the dialog.
  auto fonts = std::make_unique<GRPARMFontList>();
  GRPARMDialogClass dialog(host, *fonts);
  dialog.RunModal();
}
