// A dialog's "DialogList" control on the Qt back end, offscreen, driven by
// Qt's own mouse and key events: a click selects without a word to the
// dialog, a double click ends a dialog that answers 0, keys the list
// leaves press OK, and Tab and Shift+Tab move to the neighbouring controls.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <deque>
#include <string>
#include <vector>

#include "gui/framework/dialog.h"
#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/windowed_application.h"
#include "tests/support/offscreen_qt.h"

namespace {

using platform::ControlKind;

const char* const kQtListNames[] = {"GDP", "CONS", "INV", "RATE", "M2"};

class QtListDialog : public EDialog {
 public:
  // Rows past the five names are numbered.
  QtListDialog(WindowHost& host, int flags, int rows = 5) : EDialog(host, Template(), 5), list(flags, &items) {
    for (int i = 0; i < rows; ++i) {
      names.push_back(i < 5 ? kQtListNames[i] : "S" + std::to_string(i));
      items.AddUnique(reinterpret_cast<EList::Value>(names.back().c_str()));
    }
  }
  static platform::DialogTemplate Template() {
    platform::DialogTemplate t;
    t.title = "Series List";
    t.rect = {0, 0, 200, 120};
    t.controls = {
        {ControlKind::kPushButton, 1, "OK", platform::kStyleDefault, {80, 100, 50, 14}},
        {ControlKind::kPushButton, 2, "Cancel", platform::kStyleNone, {140, 100, 50, 14}},
        {ControlKind::kDialogList, 1003, "", platform::kStyleVScroll, {10, 10, 100, 60}},
        {ControlKind::kEdit, 1004, "", platform::kStyleNone, {120, 10, 60, 12}},
        {ControlKind::kGroupBox, 1005, "Method", platform::kStyleNone, {116, 30, 80, 50}},
    };
    return t;
  }
  void InitDialog() override {
    AttachSelectList(3, &list);
    SubclassFramedGroup(5);
  }
  int OnControl(int control, int message, int code) override {
    heard.push_back(control);
    return answer;
  }
  void OnModelessClosed() override { closed = true; }
  std::deque<std::string> names;  // the rows' texts, kept in place
  EList items;
  ListBoxTextSelector list;
  std::vector<int> heard;
  int answer = 1;
  bool closed = false;
};

class ListsApplication : public EWindowedApplication {
 public:
  ListsApplication() : EWindowedApplication("Lists") {}
};

class QtDialogListTest : public OffscreenFrameTest<ListsApplication> {
 protected:
  void SetUp() override { OpenFrame({}); }
  void TearDown() override { CloseFrame(); }
  // A surface's widget: the scroll area where the control lies, in the
  // dialog shown (an earlier test's may wait hidden for its deletion).
  QWidget* ListViewport(QtListDialog& d, int control = 3) {
    const platform::Rect r = system_->TemplateDialogs().ControlRect(d.Window(), d.ControlToId(control));
    for (QWidget* w : QApplication::allWidgets())
      if (auto* s = qobject_cast<QAbstractScrollArea*>(w);
          s && s->window()->windowTitle() == "Series List" && s->window()->isVisible() &&
          s->geometry().x() == r.x && s->geometry().y() == r.y)
        return s->viewport();
    return nullptr;
  }
  static QPoint Row(DialogSelectList& list, int row) {
    const ZonePoint p = list.ZonePointToClient(20, list.GetRowRect(row).top + list.GetRowHeight() / 2);
    return {p.x, p.y};
  }
  static std::string QtSelection(EList& items) {
    std::string s;
    for (int i = 0; i < items.Count(); ++i) s += items.IsSelected(i) ? '1' : '0';
    return s;
  }
};

TEST_F(QtDialogListTest, ClicksKeysAndTabReachTheListAndTheDialog) {
  QtListDialog d(*app_, 0);
  d.ShowModeless();
  ASSERT_NE(d.Window(), platform::kNoWindow);
  QWidget* view = ListViewport(d);
  ASSERT_NE(view, nullptr);
  // Keys go to the active window's focused widget.
  view->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
  // The framed group, made while the dialog was not shown yet, shows with it.
  QWidget* group = ListViewport(d, 5);
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->isVisible());
  QTest::mouseClick(view, Qt::LeftButton, {}, Row(d.list, 2));
  EXPECT_EQ(QtSelection(d.items), "00100");
  EXPECT_TRUE(d.heard.empty());
  EXPECT_TRUE(view->hasFocus());
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(QtSelection(d.items), "00010");
  EXPECT_EQ(d.heard, std::vector<int>{3});
  // Tab goes on to the field, Shift+Tab back from the list to Cancel.
  QTest::keyClick(view, Qt::Key_Tab);
  EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
  auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text().toStdString(), "Cancel");
  // Enter, which the list does not take, presses OK.
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_TRUE(d.closed);
  EXPECT_EQ(d.Result(), 1);
  EXPECT_EQ(d.heard, std::vector<int>{3});
}

TEST_F(QtDialogListTest, ADoubleClickOnARowEndsADialogThatAnswersZero) {
  QtListDialog d(*app_, 2);
  d.answer = 0;
  d.ShowModeless();
  QWidget* view = ListViewport(d);
  ASSERT_NE(view, nullptr);
  // A double click as the toolkit delivers it: press, release, the double
  // click and its release, which finds the dialog gone (QTest's own double
  // click would touch the widget after the dialog deleted it).
  view->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
  // No click of the test before may pair with this one's first.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  const QPoint at = Row(d.list, 3);
  QPointer<QWidget> alive(view);
  QTest::mousePress(view, Qt::LeftButton, {}, at);
  QTest::mouseRelease(view, Qt::LeftButton, {}, at);
  EXPECT_TRUE(d.heard.empty());
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(view, &twice);
  if (alive) QTest::mouseRelease(view, Qt::LeftButton, {}, at);
  EXPECT_EQ(d.heard, std::vector<int>{3});
  EXPECT_TRUE(d.closed);
  EXPECT_EQ(d.Result(), 1);
  EXPECT_EQ(QtSelection(d.items), "00010");
}

TEST_F(QtDialogListTest, TheWheelScrollsTheListALineAtATime) {
  QtListDialog d(*app_, 0, 40);
  d.ShowModeless();
  QWidget* view = ListViewport(d);
  ASSERT_NE(view, nullptr);
  const int step = d.list.VViewScroll::Step();
  const auto wheel = [&](int delta) {
    const QPointF at(20, 20);
    QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &e);
  };
  wheel(-120);
  wheel(-120);
  EXPECT_EQ(d.list.VViewScroll::Position(), 2 * step);
  wheel(120);
  EXPECT_EQ(d.list.VViewScroll::Position(), step);
  d.Finish();
}

}  // namespace
