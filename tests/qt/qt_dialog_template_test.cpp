// An in-memory dialog template on the Qt back end, offscreen: laid out by
// the layer's own text metrics, every control lies inside the dialog's
// client area and every static text has the room its text needs; Tab in a
// box of several lines moves on instead of typing a tab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>
#include <string>

#include "gui/framework/dialog.h"
#include "gui/browsers/oecd_dialog.h"
#include "gui/framework/dialog_template_builder.h"
#include "gui/framework/windowed_application.h"
#include "tests/support/offscreen_qt.h"

namespace {

using Type = TemplateControlType;

class TemplatesApplication : public EWindowedApplication {
 public:
  TemplatesApplication() : EWindowedApplication("Templates") {}
};

class QtDialogTemplateTest : public OffscreenFrameTest<TemplatesApplication> {
 protected:
  void SetUp() override { OpenFrame({}); }
  void TearDown() override { CloseFrame(); }
};

TEST_F(QtDialogTemplateTest, EveryControlLiesInsideTheFrame) {
  DialogTemplateBuilder b(system_->Measurer(), system_->PixelsPerInch());
  b.AddControl(Type::kPushButton, kBottomButton, 0, "OK");
  b.AddControl(Type::kPushButton, kBottomButton, 0, "Cancel");
  b.AddControl(Type::kStaticText, 0, 0, "Dependent variable of the regression:");
  b.AddControl(Type::kEdit, kBesideCentred, 12, "");
  b.AddControl(Type::kCheckBox, 0, 0, "Include a constant term in every equation");
  b.AddControl(Type::kRadioButton, 0, 0, "Least squares");
  b.AddControl(Type::kRadioButton, kBesideCentred, 0, "Maximum likelihood with robust errors");
  b.AddControl(Type::kStaticText, kNewSection, 0, "Lags:");
  b.AddSizedControl(Type::kEdit, kBesideCentred, 4, 1);
  b.AddControl(Type::kUpDown, kBesideTight, 0, "");
  b.AddControl(Type::kStaticText, kBesideCentred, 0, "Method:");
  b.AddSizedControl(Type::kDropDownList, kBesideCentred, 16, 1);
  b.AddSizedControl(Type::kList, 0, 30, 6);
  b.AddSizedControl(Type::kTable, kBesideCentred, 24, 6);
  const int n = b.Layout();
  EDialog d(*app_, b.BuildTemplate("Regression Options"), n);
  d.ShowModeless();
  const platform::WindowId w = d.Window();
  ASSERT_NE(w, platform::kNoWindow);
  platform::DialogSystem& dialogs = system_->TemplateDialogs();
  const platform::Rect client = system_->ClientRect(w);
  for (int k = 1; k <= n; ++k) {
    const platform::Rect r = dialogs.ControlRect(w, d.ControlToId(k));
    EXPECT_GT(r.width, 0) << k;
    EXPECT_GE(r.x, 0) << k;
    EXPECT_GE(r.y, 0) << k;
    EXPECT_LE(r.x + r.width, client.width) << k;
    EXPECT_LE(r.y + r.height, client.height) << k;
  }
  // The widgets themselves, as Qt placed them.
  QWidget* dialog = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowTitle() == "Regression Options" && top->isVisible()) dialog = top;
  ASSERT_NE(dialog, nullptr);
  int labels = 0;
  for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isVisible()) continue;
    EXPECT_TRUE(dialog->rect().contains(child->geometry())) << child->metaObject()->className();
    if (auto* label = qobject_cast<QLabel*>(child)) {
      ++labels;
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
          << label->text().toStdString();
    }
  }
  EXPECT_EQ(labels, 3);
}

// A note longer than its box's width goes on in the box's second line, as
// the OECD dialog's note is laid out.
TEST_F(QtDialogTemplateTest, AStaticTextWiderThanItsBoxWrapsIntoIt) {
  std::string folder;
  OECDDialogClass d(*app_, folder);
  d.ShowModeless();
  ASSERT_NE(d.Window(), platform::kNoWindow);
  QWidget* dialog = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowTitle() == "OECD MEI Download" && top->isVisible()) dialog = top;
  ASSERT_NE(dialog, nullptr);
  QLabel* note = nullptr;
  for (QLabel* label : dialog->findChildren<QLabel*>())
    if (label->text().startsWith("Note that")) note = label;
  ASSERT_NE(note, nullptr);
  ASSERT_GT(note->fontMetrics().horizontalAdvance(note->text()), note->width());
  EXPECT_TRUE(note->wordWrap());
  EXPECT_LE(note->heightForWidth(note->width()), note->height());
}

TEST_F(QtDialogTemplateTest, TabLeavesABoxOfSeveralLines) {
  // A wizard's list of regressors is such a box: Tab once typed a tab
  // character into it.
  platform::DialogTemplate t;
  t.title = "Regressors";
  t.rect = {0, 0, 200, 80};
  t.controls.push_back({platform::ControlKind::kEdit, 1004, "", platform::kStyleMultiLine, {8, 8, 180, 30}});
  t.controls.push_back({platform::ControlKind::kEdit, 1005, "", platform::kStyleNone, {8, 44, 180, 12}});
  EDialog d(*app_, t, 2);
  d.ShowModeless();
  ASSERT_NE(d.Window(), platform::kNoWindow);
  QPlainTextEdit* list = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowTitle() == "Regressors" && top->isVisible()) list = top->findChild<QPlainTextEdit*>();
  ASSERT_NE(list, nullptr);
  list->activateWindow();
  list->setFocus();
  QTest::keyClicks(list, "x y");
  QTest::keyClick(list, Qt::Key_Tab);
  EXPECT_EQ(list->toPlainText().toStdString(), "x y");
  EXPECT_FALSE(list->hasFocus());
}

}  // namespace
