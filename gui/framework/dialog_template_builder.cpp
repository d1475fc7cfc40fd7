#include "gui/framework/dialog_template_builder.h"

#include <algorithm>
#include <cmath>

#include "gui/framework/display.h"
#include "platform/dialog_units.h"

namespace {

using platform::ControlKind;

struct TypeInfo {
  TemplateControlType type;
  std::int32_t height;  // default height in dialog units (a row for lists and tables)
  ControlKind kind;
  unsigned style;
};

constexpr TypeInfo kTypes[] = {
    {TemplateControlType::kPushButton, 14, ControlKind::kPushButton, platform::kStyleNone},
    {TemplateControlType::kCheckBox, 10, ControlKind::kCheckBox, platform::kStyleNone},
    {TemplateControlType::kRadioButton, 10, ControlKind::kRadioButton, platform::kStyleNone},
    {TemplateControlType::kStaticText, 8, ControlKind::kStaticText, platform::kStyleNone},
    {TemplateControlType::kEdit, 12, ControlKind::kEdit, platform::kStyleNone},
    {TemplateControlType::kComboBox, 12, ControlKind::kComboBox, platform::kStyleNone},
    {TemplateControlType::kDropDownList, 12, ControlKind::kDropDownList, platform::kStyleNone},
    {TemplateControlType::kList, 8, ControlKind::kDialogList, platform::kStyleVScroll},
    {TemplateControlType::kTable, 8, ControlKind::kDialogTable, platform::kStyleHScroll | platform::kStyleVScroll},
    {TemplateControlType::kUpDown, 12, ControlKind::kUpDown, platform::kStyleNone},
    {TemplateControlType::kSecondList, 8, ControlKind::kDialogList, platform::kStyleVScroll},
};

const TypeInfo& Info(TemplateControlType type) {
  for (const TypeInfo& t : kTypes)
    if (t.type == type) return t;
  return kTypes[3];  // unreachable: every enumerator has its row
}

bool IsListOrTable(TemplateControlType type) {
  return type == TemplateControlType::kList || type == TemplateControlType::kTable ||
         type == TemplateControlType::kSecondList;
}

// Layout constants, dialog units.
constexpr int kMargin = 10, kMinButtonWidth = 50, kButtonGap = 10, kRowGap = 2, kSectionGap = 10, kBesideGap = 2;
constexpr int kButtonRowGap = 10, kButtonHeight = 14;
constexpr std::size_t kTextLimit = 255;
// Room the box of a check box or radio button and the arrows of an
// up-down control take beside the text.
constexpr int kBoxWidth = 8, kArrowsWidth = 12;
// The icon and the three buttons of a title bar, in dialog units.
constexpr int kTitleBarRoom = 64;
// The first two controls are ids 1 and 2, the others 1001 on.
int IdOfIndex(int index) { return index < 2 ? index + 1 : index + 1001; }

}  // namespace

DialogTemplateBuilder::DialogTemplateBuilder(TextMeasurer& measurer, int pixelsPerInch) : measurer_(measurer) {
  platform::DialogTemplate t;  // its font is the builder's
  font_ = platform::DialogFont(t, pixelsPerInch);
  const platform::DialogBaseUnits base = platform::MeasureBaseUnits(measurer_, font_);
  baseX_ = std::max(1, base.x);
  baseY_ = std::max(1, base.y);
  listRowPixels_ = LineHeight(measurer_, TableFontAt(pixelsPerInch));
}

int DialogTemplateBuilder::TextWidth(const char* text, TemplateControlType type) const {
  if (!text) return 0;
  // Whole pixels up: a text of 68.3 pixels is drawn in 69, and a box one
  // short wraps its last word out of sight.
  const int cx = static_cast<int>(std::ceil(measurer_.Measure(font_, text).width));
  int width = cx * 4 / baseX_ + 1;
  if (type == TemplateControlType::kCheckBox || type == TemplateControlType::kRadioButton) width += kBoxWidth;
  if (type == TemplateControlType::kUpDown) width += kArrowsWidth;
  return width;
}

void DialogTemplateBuilder::Place(DialogTemplateControl& c, bool moveCursor) {
  TemplateRect& pos = c.position;
  if ((c.flags & kBottomButton) || cursor_.bottom <= 0) {
    pos.top = cursor_.top;
    pos.left = cursor_.left;
  } else if (c.flags & kBesideTight) {
    pos.top = cursor_.top;
    pos.left = cursor_.right;
  } else if (c.flags & kBesideCentred) {
    pos.top = cursor_.top;
    pos.left = cursor_.right + kBesideGap;
  } else {
    pos.top = cursor_.bottom + ((c.flags & kNewSection) ? kSectionGap : kRowGap);
    pos.left = kMargin;
    rowTop_ = pos.top;
  }
  pos.right = pos.left + c.width;
  pos.bottom = pos.top + c.height;
  c.cell = pos;
  if (c.rowHeight != c.height) c.cell.bottom = pos.top + c.rowHeight;
  if (moveCursor) cursor_ = c.cell;
}

// Centres the row the last control (of flag 4) ends: every control back
// to the row's first gets the row's height around its own.
void DialogTemplateBuilder::CentreRow() {
  int first = static_cast<int>(controls_.size()) - 1;
  while (first > 0 && (controls_[first].flags & kBesideCentred)) --first;
  std::int32_t rowHeight = 0;
  for (std::size_t i = first; i < controls_.size(); ++i) rowHeight = std::max(rowHeight, controls_[i].rowHeight);
  for (std::size_t i = first; i < controls_.size(); ++i) {
    DialogTemplateControl& c = controls_[i];
    c.cell.top = rowTop_ + (rowHeight - c.rowHeight) / 2;
    c.cell.bottom = c.cell.top + c.rowHeight;
    c.position.top = c.cell.top;
    c.position.bottom = c.cell.top + c.height;
  }
  cursor_.bottom = rowTop_ + rowHeight;
}

int DialogTemplateBuilder::AddControl(TemplateControlType type, std::int32_t flags, int widthInCharacters,
                                      const char* text, const std::int32_t* extra) {
  DialogTemplateControl c;
  c.type = type;
  c.flags = flags;
  c.width = widthInCharacters > 0 ? widthInCharacters * TextWidth("0", TemplateControlType::kStaticText)
                                   : TextWidth(text, type);
  c.height = c.rowHeight = Info(type).height;
  c.text = std::string(text ? text : "").substr(0, kTextLimit);
  Place(c, !(flags & kBottomButton));
  return Append(std::move(c), extra);
}

int DialogTemplateBuilder::AddSizedControl(TemplateControlType type, std::int32_t flags, int widthInCharacters,
                                           int rows, const std::int32_t* extra) {
  DialogTemplateControl c;
  c.type = type;
  c.flags = flags;
  c.width = widthInCharacters * TextWidth("0", TemplateControlType::kStaticText) +
            (type == TemplateControlType::kEdit ? 4 : 0);
  if (IsListOrTable(type)) {
    // The rows (a table's in its font too: its headings and scroll bar
    // among them) and the one-pixel frame around them, rounded up to
    // whole dialog units: eight to the font's height.
    const int pixels = rows * listRowPixels_ + 2;
    c.height = (pixels * 8 + baseY_ - 1) / baseY_;
  } else {
    c.height = rows * Info(type).height;
  }
  c.rowHeight = IsListOrTable(type) ? c.height : Info(type).height;
  Place(c, true);
  return Append(std::move(c), extra);
}

int DialogTemplateBuilder::Append(DialogTemplateControl c, const std::int32_t* extra) {
  if (extra) {
    c.extraIndex = static_cast<std::int32_t>(extra_.size());
    extra_.insert(extra_.end(), extra, extra + std::max(extra[0], 1));
  }
  const bool centred = c.flags & kBesideCentred;
  controls_.push_back(std::move(c));
  if (centred) CentreRow();
  return static_cast<int>(controls_.size()) - 1;
}

void DialogTemplateBuilder::EqualizeWidths(std::span<const int> numbers) {
  std::vector<int> listed;
  for (int n : numbers) {
    if (n < 1) break;
    if (n <= ControlCount()) listed.push_back(n - 1);
  }
  std::int32_t widest = 0;
  for (int i : listed) widest = std::max(widest, controls_[i].width);
  for (int i : listed) {
    DialogTemplateControl& c = controls_[i];
    c.width = widest;
    c.position.right = c.position.left + widest;
    c.cell.left = c.position.left;
    c.cell.right = c.position.right;
    // The controls chained beside it follow its new right edge.
    for (int j = i + 1; j < ControlCount() && (controls_[j].flags & kBesideCentred); ++j) {
      DialogTemplateControl& next = controls_[j];
      next.position.left = controls_[j - 1].position.right + kBesideGap;
      next.position.right = next.position.left + next.width;
      next.cell.left = next.position.left;
      next.cell.right = next.position.right;
    }
  }
}

int DialogTemplateBuilder::Layout(const char* title) {
  int buttons = 0;
  std::int32_t buttonWidth = kMinButtonWidth;
  std::int32_t width = 0, lowest = 0;
  for (const DialogTemplateControl& c : controls_) {
    if (c.flags & kBottomButton) {
      ++buttons;
      buttonWidth = std::max(buttonWidth, c.width);
    } else {
      width = std::max(width, c.cell.right);
      lowest = std::max(lowest, c.cell.bottom);
    }
  }
  width = std::max(width, buttons * (buttonWidth + kButtonGap) + kMargin);
  // A title bar's font is bolder than the dialog's (a quarter wider at
  // most), and its icon and buttons take room of their own.
  if (title) width = std::max(width, TextWidth(title, TemplateControlType::kStaticText) * 5 / 4 + kTitleBarRoom - kMargin);
  std::int32_t right = width;
  for (int i = ControlCount() - 1; i >= 0; --i) {
    DialogTemplateControl& c = controls_[i];
    if (!(c.flags & kBottomButton)) continue;
    c.width = buttonWidth;
    c.height = kButtonHeight;
    c.position = {lowest + kButtonRowGap, right - buttonWidth, lowest + kButtonRowGap + kButtonHeight, right};
    c.cell = c.position;
    right -= buttonWidth + kButtonGap;
  }
  cursor_ = {0, 0, lowest + kButtonRowGap + kButtonHeight + kMargin, width + kMargin};
  return ControlCount();
}

platform::DialogTemplate DialogTemplateBuilder::BuildTemplate(const std::string& title) const {
  platform::DialogTemplate t;
  t.title = title;
  t.rect = {0, 0, cursor_.right, cursor_.bottom};
  t.centred = true;
  t.controls.reserve(controls_.size());
  for (int i = 0; i < ControlCount(); ++i) {
    const DialogTemplateControl& c = controls_[i];
    const TypeInfo& info = Info(c.type);
    platform::DialogControl control;
    control.kind = info.kind;
    control.id = IdOfIndex(i);
    control.text = c.text;
    control.style = info.style;
    if (c.flags & kAllRowsShown) control.style &= ~platform::kStyleVScroll;
    // Enter presses OK, as a dialog without a default button of its own does.
    if (control.id == platform::kOkId && info.kind == ControlKind::kPushButton) control.style |= platform::kStyleDefault;
    control.rect = {c.position.left, c.position.top, c.position.right - c.position.left,
                    c.position.bottom - c.position.top};
    t.controls.push_back(std::move(control));
  }
  return t;
}

DialogTemplateControl* DialogTemplateBuilder::GetControl(int n) {
  return n >= 1 && n <= ControlCount() ? &controls_[n - 1] : nullptr;
}

const std::int32_t* DialogTemplateBuilder::GetExtra(int n) const {
  if (n < 1 || n > ControlCount() || controls_[n - 1].extraIndex < 0) return nullptr;
  return extra_.data() + controls_[n - 1].extraIndex;
}
