// In-memory dialog templates: the layout rules in dialog units, the ids of
// EDialog's numbering and a built dialog run on the recording system.
#include "gui/framework/dialog_template_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/framework/display.h"
#include "platform/dialog_units.h"
#include "platform/painter/recording_painter.h"

namespace {

using platform::ControlKind;
using Type = TemplateControlType;

// The template's rectangles are x, y, width, height.
platform::Rect Units(int left, int top, int right, int bottom) { return {left, top, right - left, bottom - top}; }

// measurer_ stands before b_ because members are initialised in declaration order and b_ is
// constructed from it; swapping them would hand the builder a measurer that does not exist yet.
class BuilderTest : public testing::Test {
 protected:
  ProportionalTextMeasurer measurer_;
  // The sized list test passes the same 96 to DialogFont and TableFontAt, so its expected heights
  // rest on the fonts the builder used.
  DialogTemplateBuilder b_{measurer_, 96};
};

TEST_F(BuilderTest, OkAndCancelAloneMakeA140By34Dialog) {
  b_.AddControl(Type::kPushButton, kBottomButton, 0, "OK");
  b_.AddControl(Type::kPushButton, kBottomButton, 0, "Cancel");
  EXPECT_EQ(b_.Layout(), 2);
  const platform::DialogTemplate t = b_.BuildTemplate("Choose");
  EXPECT_EQ(t.title, "Choose");
  // Each button takes its width of 50 and a gap of 10, with 10 more at both sides: 2 * (50 + 10) +
  // 10 + 10 = 140. The height is 10 above, 14 of button and 10 below, 34 in all.
  EXPECT_EQ(t.rect, (platform::Rect{0, 0, 140, 34}));
  EXPECT_EQ(t.fontFace, "Tahoma");
  EXPECT_EQ(t.pointSize, 9);
  ASSERT_EQ(t.controls.size(), 2u);
  EXPECT_EQ(t.controls[0].rect, Units(20, 10, 70, 24));
  EXPECT_EQ(t.controls[1].rect, Units(80, 10, 130, 24));
  // The first two controls keep the system's own OK and Cancel ids; numbering from 1000 upwards
  // starts with the third.
  EXPECT_EQ(t.controls[0].id, platform::kOkId);
  EXPECT_EQ(t.controls[1].id, platform::kCancelId);
  EXPECT_TRUE(t.controls[0].style & platform::kStyleDefault);  // Enter presses OK
  EXPECT_EQ(t.controls[0].kind, ControlKind::kPushButton);
}

// A title longer than the controls are wide widens the dialog, the
// buttons staying at its right edge; a short one changes nothing.
TEST_F(BuilderTest, ALongTitleWidensTheDialogForTheTitleBar) {
  const std::string title = "Regression Restrictions of a Long Title";
  for (const bool titled : {false, true}) {
    // A new builder for each pass keeps the first layout's controls and width out of the second.
    DialogTemplateBuilder b(measurer_, 96);
    b.AddControl(Type::kPushButton, kBottomButton, 0, "OK");
    b.AddControl(Type::kPushButton, kBottomButton, 0, "Cancel");
    // A null title leaves the title out of the width altogether, which is the base case the titled
    // pass is compared with.
    b.Layout(titled ? title.c_str() : nullptr);
    const platform::DialogTemplate t = b.BuildTemplate(title);
    // Integer arithmetic, multiplying before dividing: a title 150 units wide would need 150 * 5 /
    // 4 + 64 = 187 + 64 = 251.
    const int needed = b.TextWidth(title.c_str(), Type::kStaticText) * 5 / 4 + 64;
    if (!titled) {
      EXPECT_EQ(t.rect.width, 140);
      continue;
    }
    EXPECT_EQ(t.rect.width, needed);
    // The right edge of the last button stays 10 units inside the widened dialog.
    EXPECT_EQ(t.controls[1].rect.x + t.controls[1].rect.width, needed - 10);
  }
  DialogTemplateBuilder b(measurer_, 96);
  b.AddControl(Type::kPushButton, kBottomButton, 0, "OK");
  b.Layout("Go");
  // One button gives 50 + 10 + 10 + 10 = 80, and the two letters of "Go" with their allowance need
  // no more than that.
  EXPECT_EQ(b.BuildTemplate("Go").rect.width, 80);
}

TEST_F(BuilderTest, RowsStackTwoApartOrTenWithANewSectionAndCentreBesideControls) {
  // The bottom buttons are added first to become controls 1 and 2, yet take no row of their own:
  // the first label's row still starts at the top margin of 10. Layout places them later.
  b_.AddControl(Type::kPushButton, kBottomButton, 0, "OK");
  b_.AddControl(Type::kPushButton, kBottomButton, 0, "Cancel");
  // AddControl answers an index from 0 while GetControl takes a control number from 1, hence the +
  // 1 at each lookup.
  const int label = b_.AddControl(Type::kStaticText, 0, 0, "Name:");
  const int edit = b_.AddControl(Type::kEdit, kBesideCentred, 10, "");
  const int next = b_.AddControl(Type::kCheckBox, 0, 0, "Constant");
  const int section = b_.AddControl(Type::kStaticText, kNewSection, 0, "Sample");
  const int tight = b_.AddControl(Type::kStaticText, kBesideTight, 0, "from");
  // Both references are taken after the last AddControl, so they do not depend on what adding a
  // control does to the builder's storage.
  const DialogTemplateControl& l = *b_.GetControl(label + 1);
  const DialogTemplateControl& e = *b_.GetControl(edit + 1);
  // A row 12 high from 10: the edit fills it, the 8-high text 2 lower.
  EXPECT_EQ(e.position.top, 10);
  EXPECT_EQ(e.position.bottom, 22);
  // Centring the 8 high text in the 12 high row leaves (12 - 8) / 2 = 2 above it, so it runs from
  // 12 to 20.
  EXPECT_EQ(l.position.top, 12);
  EXPECT_EQ(l.position.bottom, 20);
  EXPECT_EQ(l.position.left, 10);
  EXPECT_EQ(e.position.left, l.position.right + 2);
  // An edit field's width argument counts digits, so 10 means ten times the width of "0".
  EXPECT_EQ(e.width, 10 * b_.TextWidth("0", Type::kStaticText));
  // The edit, the taller of its row, ends at 22, and 22 + 2 = 24. The check box is 10 high and
  // ends at 34, from which the new section's 10 leads to 44.
  EXPECT_EQ(b_.GetControl(next + 1)->position.top, 24);      // 2 below the row
  EXPECT_EQ(b_.GetControl(next + 1)->position.bottom, 34);
  EXPECT_EQ(b_.GetControl(section + 1)->position.top, 44);   // 10 below with flag 2
  // The tight flag leaves no gap, where kBesideCentred left 2 units between the label and its
  // edit.
  EXPECT_EQ(b_.GetControl(tight + 1)->position.left, b_.GetControl(section + 1)->position.right);
  EXPECT_EQ(b_.GetControl(tight + 1)->position.top, 44);
  // The row positions above are already known while controls are being added; the place of the
  // buttons and the dialog's size are read only after this call.
  b_.Layout();
  const platform::DialogTemplate t = b_.BuildTemplate("Rows");
  // The third control added is 1003, as EDialog numbers control 3.
  EXPECT_EQ(t.controls[2].id, 1003);
  EXPECT_EQ(t.controls[6].id, 1007);
  EXPECT_EQ(t.controls[3].kind, ControlKind::kEdit);
  EXPECT_EQ(t.controls[4].style & platform::kStyleAuto, 0u);  // the dialog sets its marks
  // The buttons 10 below the lowest control (52), the dialog 10 below them.
  EXPECT_EQ(t.controls[0].rect.y, 62);
  // The buttons start at 52 + 10 = 62, and 62 + 14 + 10 = 86.
  EXPECT_EQ(t.rect.height, 86);
  // Every control, buttons included, keeps the 10 unit margin at the left and right.
  for (const platform::DialogControl& c : t.controls) {
    EXPECT_LE(c.rect.x + c.rect.width, t.rect.width - 10) << c.id;
    EXPECT_GE(c.rect.x, 10) << c.id;
  }
}

TEST_F(BuilderTest, WidthsFollowTheTextAndTheKind) {
  const int text = b_.TextWidth("Include a constant", Type::kStaticText);
  EXPECT_GT(text, 1);
  // A check box or radio button needs 8 units besides its text, an up-down 12.
  EXPECT_EQ(b_.TextWidth("Include a constant", Type::kCheckBox), text + 8);
  EXPECT_EQ(b_.TextWidth("Include a constant", Type::kRadioButton), text + 8);
  EXPECT_EQ(b_.TextWidth("Include a constant", Type::kUpDown), text + 12);
  // A null text measures as 0 instead of being read.
  EXPECT_EQ(b_.TextWidth(nullptr, Type::kStaticText), 0);
  // A longer text is wider; the width is in quarters of the base unit.
  EXPECT_GT(b_.TextWidth("Include a constant term", Type::kStaticText), text);
}

TEST_F(BuilderTest, WideButtonsShareTheWidestWidth) {
  const std::string longText(40, 'W');
  b_.AddControl(Type::kPushButton, kBottomButton, 0, "OK");
  b_.AddControl(Type::kPushButton, kBottomButton, 0, longText.c_str());
  const int a = b_.TextWidth(longText.c_str(), Type::kPushButton);
  // A text that fitted the usual 50 would leave both buttons at that width and the checks below
  // would prove nothing, so the test stops here.
  ASSERT_GT(a, 50);
  b_.Layout();
  const platform::DialogTemplate t = b_.BuildTemplate("");
  // The sum for two buttons again, with a in place of 50.
  EXPECT_EQ(t.rect.width, 2 * (a + 10) + 10 + 10);
  // "OK" is short but takes the width of the longest button.
  EXPECT_EQ(t.controls[0].rect.width, a);
  EXPECT_EQ(t.controls[1].rect.x + a, 2 * (a + 10) + 10);
  EXPECT_EQ(t.controls[0].rect.x + a + 10, t.controls[1].rect.x);
}

TEST_F(BuilderTest, SizedListsTakeTheirRowsAndEqualizedControlsMoveTheirChains) {
  b_.AddControl(Type::kPushButton, kBottomButton, 0, "OK");
  // A sized control is given in digits across and rows down: this list is 20 digits wide and 6
  // rows high.
  const int list = b_.AddSizedControl(Type::kList, 0, 20, 6);
  const int edit = b_.AddSizedControl(Type::kEdit, 0, 5, 1);
  const int label1 = b_.AddControl(Type::kStaticText, 0, 0, "A:");
  const int field1 = b_.AddSizedControl(Type::kEdit, kBesideCentred, 4, 1);
  const int label2 = b_.AddControl(Type::kStaticText, 0, 0, "Longer label:");
  const int field2 = b_.AddSizedControl(Type::kEdit, kBesideCentred, 4, 1);
  const int digit = b_.TextWidth("0", Type::kStaticText);
  const DialogTemplateControl& l = *b_.GetControl(list + 1);
  // Tall enough in pixels for its six rows in the table font and the frame,
  // and by less than one dialog unit more.
  const platform::DialogTemplate t;
  const int unitY = platform::MeasureBaseUnits(measurer_, platform::DialogFont(t, 96)).y;
  // The height in pixels: six rows, each rounded to whole pixels first, and 2 for the frame.
  const int rows = 6 * static_cast<int>(std::lround(measurer_.Measure(TableFontAt(96), "Xg").height)) + 2;
  // One vertical dialog unit is unitY / 8 pixels, so both sides are multiplied by 8 to stay in
  // integers. The pair of checks pins a height rounded up: with 80 pixels and a unitY of 13, 50
  // units pass because 650 >= 640 while 49 * 13 = 637 < 640.
  EXPECT_GE(l.height * unitY, rows * 8);
  EXPECT_LT((l.height - 1) * unitY, rows * 8);
  EXPECT_EQ(l.cell.bottom - l.cell.top, l.height);
  EXPECT_EQ(l.width, 20 * digit);
  // A sized edit adds 4 units to its digits; the list above adds none.
  EXPECT_EQ(b_.GetControl(edit + 1)->width, 5 * digit + 4);
  EXPECT_EQ(b_.GetControl(edit + 1)->position.top, l.position.bottom + 2);
  // The list of control numbers ends at the 0. The field after it is there to show that nothing
  // beyond the 0 is touched.
  const int numbers[] = {label1 + 1, label2 + 1, 0, field1 + 1};
  b_.EqualizeWidths(numbers);
  const DialogTemplateControl& a = *b_.GetControl(label1 + 1);
  const DialogTemplateControl& c = *b_.GetControl(label2 + 1);
  EXPECT_EQ(a.width, c.width);
  EXPECT_EQ(a.position.right, a.position.left + c.width);
  // Widening label 1 moves the field placed beside it, so the gap of 2 survives; without that the
  // label would run into its field.
  EXPECT_EQ(b_.GetControl(field1 + 1)->position.left, a.position.right + 2);
  EXPECT_EQ(b_.GetControl(field2 + 1)->position.left, c.position.right + 2);
  EXPECT_EQ(b_.GetControl(field1 + 1)->width, 4 * digit + 4);  // the 0 ended the list
}

TEST_F(BuilderTest, ExtraVectorsAreParkedPerControl) {
  b_.AddControl(Type::kPushButton, kBottomButton, 0, "OK");
  // The first element is the length of the whole vector, itself included: 3 stands for 3, 17 and
  // 42.
  const std::int32_t choices[] = {3, 17, 42};
  const int with = b_.AddControl(Type::kDropDownList, 0, 12, "", choices);
  const int without = b_.AddControl(Type::kStaticText, 0, 0, "x");
  const std::int32_t* parked = b_.GetExtra(with + 1);
  ASSERT_NE(parked, nullptr);
  // The length is read from the parked vector itself, then the contents are compared by value.
  EXPECT_EQ(std::vector<std::int32_t>(parked, parked + parked[0]), std::vector<std::int32_t>({3, 17, 42}));
  EXPECT_EQ(b_.GetExtra(without + 1), nullptr);
  // Only three controls exist at this point, so number 9 is out of range and both lookups answer
  // null.
  EXPECT_EQ(b_.GetExtra(9), nullptr);
  EXPECT_EQ(b_.GetControl(9), nullptr);
  // A text of 300 characters is cut to 255 when it is added.
  const std::string longText(300, 'a');
  const int cut = b_.AddControl(Type::kStaticText, 0, 0, longText.c_str());
  EXPECT_EQ(b_.GetControl(cut + 1)->text.size(), 255u);
}

}  // namespace
