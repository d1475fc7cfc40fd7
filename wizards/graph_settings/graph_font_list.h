#pragma once
// The fonts of the nine kinds of graph text as a dialog list: each row
// shows a kind's label and its working font ("face,size" with ",Bold" and
// ",Italic"), copied from the graph settings when the list is made and
// changed through the font dialog. The GRPARM wizard and the Preferences
// dialog's Graphics page show it.
#include <array>
#include <cstdint>
#include <string>

#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/elist.h"

// One kind of graph text: its label, its GRPARM keyword and its word of
// the graph settings (graphics/settings/graph_settings.h).
struct GraphFontRole {
  const char* label;
  const char* keyword;
  int slot;
};

inline constexpr int kGraphFontRoles = 9;
// The kinds in the list's order.
const std::array<GraphFontRole, kGraphFontRoles>& GraphFontRoles();

// Nine items valued 0..8, one per kind, with the working font spec of each.
class GraphFontList : public EList {
 public:
  // The working specs are the current ones of the graph settings.
  GraphFontList();

  std::int32_t Spec(int row) const { return specs_[static_cast<std::size_t>(row)]; }
  void SetSpec(int row, std::int32_t spec) { specs_[static_cast<std::size_t>(row)] = spec; }
  // The row's spec differs from the current one of its slot.
  bool Changed(int row) const;

 private:
  std::array<std::int32_t, kGraphFontRoles> specs_{};
};

class GraphFontSelectList : public DialogSelectList {
 public:
  // The tab columns' widths in characters.
  static constexpr int kLabelColumn = 19, kFontColumn = 32;

  GraphFontSelectList();

  // "label\tface,size[,Bold][,Italic]".
  int GetItemText(int row, std::string& text, int* selected) override;
  GraphFontList& Fonts() { return fonts_; }
  // The font dialog for the first selected row, started from its working
  // spec; on OK the row takes the new spec and is redrawn. 1 when a font
  // was chosen; 0 cancelled or no row selected.
  int ChangeSelectedFont();

 private:
  GraphFontList fonts_;
};
