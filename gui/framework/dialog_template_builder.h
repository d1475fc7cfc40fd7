#pragma once
// Dialogs whose content is known only at run time: controls are added with
// a type, placement flags, a width in characters and a text, laid out by
// fixed rules in dialog units (rows from the top left, the buttons in one
// right-aligned row at the bottom) and emitted as a template of the layer
// whose ids follow EDialog's numbering. The buttons are added first.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/painter/painter.h"

enum class TemplateControlType : std::int32_t {
  kPushButton = 4,
  kCheckBox = 5,
  kRadioButton = 6,
  kStaticText = 8,
  kEdit = 16,
  kComboBox = 4096,
  kDropDownList = 4352,
  kList = 5120,
  kTable = 5376,
  kUpDown = 5632,
  kSecondList = 5888,
};

// Placement flags, and one of style.
enum TemplateControlFlags : std::int32_t {
  kBottomButton = 1,   // placed by Layout in the bottom row; moves no cursor
  kNewSection = 2,     // a new row 10 below instead of 2
  kBesideCentred = 4,  // right of the previous control, 2 apart, the row centred
  kBesideTight = 8,    // right of the previous control, no gap
  kAllRowsShown = 16,  // a list as tall as all its rows: no scroll bar
};

// Top, left, bottom, right in dialog units.
struct TemplateRect {
  std::int32_t top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const TemplateRect&) const = default;
};

struct DialogTemplateControl {
  TemplateRect cell;      // the slot the layout gives it
  TemplateRect position;  // where it is drawn
  std::int32_t width = 0, height = 0, rowHeight = 0;
  TemplateControlType type = TemplateControlType::kStaticText;
  std::int32_t flags = 0;
  std::int32_t extraIndex = -1;  // its vector in the extra data; -1 none
  std::string text;              // at most 255 characters
};

class DialogTemplateBuilder {
 public:
  // Texts are measured in the template's font ("Tahoma" 9, the layer's
  // metric-compatible face) on a screen of pixelsPerInch.
  DialogTemplateBuilder(TextMeasurer& measurer, int pixelsPerInch);

  // widthInCharacters above 0: that many digit widths; else the text's
  // width. extra, when given, starts with its own length in ints. Answers
  // the control's index from 0.
  int AddControl(TemplateControlType type, std::int32_t flags, int widthInCharacters, const char* text,
                 const std::int32_t* extra = nullptr);
  // No text: a width of characters (plus 4 for an edit field) and rows
  // of the type's height; a list's or a table's rows are those it draws
  // in the table font, all of them seen without scrolling.
  int AddSizedControl(TemplateControlType type, std::int32_t flags, int widthInCharacters, int rows,
                      const std::int32_t* extra = nullptr);
  // The listed controls (numbers from 1; the list ends at the first below
  // 1) take the widest one's width; controls chained right of them follow.
  void EqualizeWidths(std::span<const int> numbers);
  // Places the bottom row of buttons and fixes the size; the control count.
  // With a title, the dialog is wide enough for the title bar to show it
  // whole beside its buttons.
  int Layout(const char* title = nullptr);
  // The template: its rect is the dialog's size, its place 0, 0.
  platform::DialogTemplate BuildTemplate(const std::string& title) const;

  // Control number n (from 1) and the vector parked for it (null: none).
  DialogTemplateControl* GetControl(int n);
  const std::int32_t* GetExtra(int n) const;
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  // The size after Layout, else the last cell placed.
  const TemplateRect& Cursor() const { return cursor_; }

  // The text's width in dialog units as the type shows it; 0 for null.
  int TextWidth(const char* text, TemplateControlType type) const;

 private:
  void Place(DialogTemplateControl& c, bool moveCursor);
  void CentreRow();
  // Parks the extra vector, adds the control and centres its row; its index.
  int Append(DialogTemplateControl c, const std::int32_t* extra);

  TextMeasurer& measurer_;
  PainterFont font_;
  int baseX_;  // the font's horizontal base unit in pixels
  int baseY_;  // and its vertical one
  int listRowPixels_;  // a list's row in the table font
  TemplateRect cursor_{10, 10, 0, 0};
  std::int32_t rowTop_ = 10;
  std::vector<DialogTemplateControl> controls_;
  std::vector<std::int32_t> extra_;
};
