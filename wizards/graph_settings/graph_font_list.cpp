/*
 * Holds a working copy of the nine graph fonts and shows it as a two-column list. The constructor
 * copies each spec out of the graph settings, the font dialog replaces specs in the copy, and
 * Changed compares the copy with the settings so that a caller can act on the differences alone.
 */
#include "wizards/graph_settings/graph_font_list.h"

#include "graphics/settings/graph_settings.h"
#include "graphics/styles/graph_font_spec.h"
#include "gui/framework/font_choosers.h"

namespace {

// Selection follows the focus row; a double click or Enter tells the dialog.
constexpr int kGraphFontListFlags = 2;
// The sample character of the columns' widths.
constexpr int kGraphFontColumnSample = '0';

}  // namespace

// An entry's index serves as the item value in the list and as the index into specs_, so a new
// order here moves the rows and their specs together.
const std::array<GraphFontRole, kGraphFontRoles>& GraphFontRoles() {
  static const std::array<GraphFontRole, kGraphFontRoles> roles = {{
      {"Header", "HEADER", GraphSettings::kHeaderFont},
      {"Subheader", "SUBHEADER", GraphSettings::kSubheaderFont},
      {"Footer", "FOOTER", GraphSettings::kFooterFont},
      {"Horizontal Axis", "HLABEL", GraphSettings::kHorizontalTitleFont},
      {"Vertical Axis", "VLABEL", GraphSettings::kVerticalTitleFont},
      {"Axis Values", "AXISLABELS", GraphSettings::kAxisFont},
      {"Month/Day Labels", "MONTHLABELS", GraphSettings::kMonthFont},
      {"Key Labels", "KEYLABELS", GraphSettings::kKeyFont},
      {"SPGRAPH X/Y Labels", "MATRIXLABELS", GraphSettings::kMatrixFont},
  }};
  return roles;
}

GraphFontList::GraphFontList() : EList(kGraphFontRoles) {
  for (int row = 0; row < kGraphFontRoles; ++row)
    specs_[static_cast<std::size_t>(row)] = TheGraphSettings()[GraphFontRoles()[static_cast<std::size_t>(row)].slot];
}

// Compares with the settings as they are at the time of the call, not as they were when the list
// was made.
bool GraphFontList::Changed(int row) const {
  return Spec(row) != TheGraphSettings()[GraphFontRoles()[static_cast<std::size_t>(row)].slot];
}

GraphFontSelectList::GraphFontSelectList() : DialogSelectList(kGraphFontListFlags, &fonts_) {
  AddTabStop(kLabelColumn, 0, kGraphFontColumnSample);
  AddTabStop(kFontColumn, 0, kGraphFontColumnSample);
}

int GraphFontSelectList::GetItemText(int row, std::string& text, int* selected) {
  // A row outside the list gives 0 and leaves text and selected untouched.
  if (row < 0 || row >= fonts_.Count()) return 0;
  *selected = fonts_.IsSelected(row);
  const int role = static_cast<int>(fonts_.GetValue(row));
  text = GraphFontRoles()[static_cast<std::size_t>(role)].label;
  text += '\t';
  GraphFontSpec::Describe(fonts_.Spec(role), text);
  return 1;
}

int GraphFontSelectList::ChangeSelectedFont() {
  const int row = fonts_.SelectedCount() ? fonts_.FirstSelected() : -1;
  if (row < 0) return 0;
  const int role = static_cast<int>(fonts_.GetValue(row));
  // The callback stores the chosen spec in the working copy, not in the graph settings, so Changed
  // then reports the row if the spec really differs.
  return ChooseGraphFont(
      [&](std::int32_t spec) {
        fonts_.SetSpec(role, spec);
        RedrawRow(row);
        return 1;
      },
      fonts_.Spec(role));
}
