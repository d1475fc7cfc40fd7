// The in-place cell editor on the Qt back end, offscreen: a QLineEdit in
// the table's window that shares its keys with the grid (Right moves cells
// just after a value is shown, the caret after a click), stores nothing on
// an unchanged Enter, keeps a refused text selected, leaves the frame's
// accelerators to the frame, and ends an in-cell edit scrolled away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "gui/framework/command_ids.h"
#include "gui/framework/windowed_application.h"
#include "tests/gui/table/editor_grid_document.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/qt_poll.h"

namespace {

// Records the commands that reach the application.
class CellEditorApplication : public EWindowedApplication {
 public:
  CellEditorApplication() : EWindowedApplication("Offscreen Cells") {}
  int PreCommand(int id) override {
    if (id == command::kClose) return 0;
    commands.push_back(id);
    return 1;
  }
  std::vector<int> commands;
};

class QtCellEditorTest : public OffscreenFrameTest<CellEditorApplication> {
 protected:
  void SetUp() override {
    OpenFrame({
        {platform::MenuEntry::kPopup, 0, "&Edit", ""},
        {platform::MenuEntry::kItem, command::kUndo, "Undo", "Ctrl+Z"},
        {platform::MenuEntry::kItem, command::kCopy, "Copy", "Ctrl+C"},
        {platform::MenuEntry::kItem, command::kSelectAll, "Select All", "Ctrl+A"},
        {platform::MenuEntry::kItem, command::kSave, "Save", "Ctrl+S"},
        {platform::MenuEntry::kItem, command::kClose, "Close", "Ctrl+W"},
        {platform::MenuEntry::kEnd, 0, "", ""},
    });
  }
  void TearDown() override {
    app_->Documents().CloseDocuments(nullptr, 0);
    CellEditorProcess();
    CloseFrame();
    CellEditorProcess();
  }
  static void CellEditorProcess() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      system_->Dispatch(false);
    }
  }
  static bool CellEditorPoll(const std::function<bool()>& done) { return QtPollUntil(*system_, done); }
  // A 40 x 8 grid showing cell (1, 1) in its editor, and that editor's box.
  EditorGridDocument* OpenGrid(bool inCell, QLineEdit** box) {
    auto* d = new EditorGridDocument(*app_, 40, 8, &saves_, inCell);
    d->PlaceInRect(0, 0, 420, 320);
    d->Activate();
    EXPECT_TRUE(CellEditorPoll([&] { return d->IsReady() && d->editor.Box() != platform::kNoWindow; }));
    d->SetCurrentCell(1, 1, 0);
    CellEditorProcess();
    *box = nullptr;
    for (QWidget* w : QApplication::allWidgets())
      if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->window() == Sub(d)->window() &&
                                                    Sub(d)->isAncestorOf(edit))
        *box = edit;
    return d;
  }
  static QMdiSubWindow* Sub(EditorGridDocument* d) {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->windowTitle().startsWith("Grid")) return sub;
    return nullptr;
  }
  void KeyInto(QLineEdit* box, Qt::Key key) {
    box->setFocus();
    QTest::keyClick(box, key);
    CellEditorProcess();
  }

  int saves_ = 0;
};

TEST_F(QtCellEditorTest, RightMovesCellsJustAfterAValueIsShownAndTheCaretAfterAClick) {
  QLineEdit* box = nullptr;
  EditorGridDocument* d = OpenGrid(false, &box);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->text().toStdString(), "2.2");
  EXPECT_EQ(box->selectedText().toStdString(), "2.2");
  EXPECT_EQ(box->maxLength(), 255);

  KeyInto(box, Qt::Key_Right);
  EXPECT_EQ(d->CurrentColumn(), 2);
  EXPECT_EQ(box->text().toStdString(), "2.3");

  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 4, box->height() / 2));
  CellEditorProcess();
  box->setCursorPosition(1);
  KeyInto(box, Qt::Key_Right);
  EXPECT_EQ(d->CurrentColumn(), 2) << "after a click Right stays in the text";
  EXPECT_EQ(box->cursorPosition(), 2);
  KeyInto(box, Qt::Key_Down);
  EXPECT_EQ(d->CurrentRow(), 2) << "Down still moves";
}

TEST_F(QtCellEditorTest, AnUnchangedEnterStoresNothingAndARefusedTextStaysSelected) {
  QLineEdit* box = nullptr;
  EditorGridDocument* d = OpenGrid(false, &box);
  ASSERT_NE(box, nullptr);
  d->SetEnterDirection(ETable::kEnterDown);
  KeyInto(box, Qt::Key_Return);
  EXPECT_TRUE(d->texts.empty());
  EXPECT_EQ(d->CurrentRow(), 2);
  EXPECT_EQ(box->text().toStdString(), "3.2");

  box->setFocus();
  QTest::keyClicks(box, "bad");
  KeyInto(box, Qt::Key_Return);
  EXPECT_EQ(d->CurrentRow(), 2);
  EXPECT_EQ(box->text().toStdString(), "bad");
  EXPECT_EQ(box->selectedText().toStdString(), "bad");
  EXPECT_TRUE(d->texts.empty());

  QTest::keyClicks(box, "12.5");
  KeyInto(box, Qt::Key_Return);
  EXPECT_EQ(d->texts[std::make_pair(2, 1)], "12.5");
}

TEST_F(QtCellEditorTest, TheFramesAcceleratorsActWhileTheBoxHasTheFocus) {
  QLineEdit* box = nullptr;
  EditorGridDocument* d = OpenGrid(false, &box);
  ASSERT_NE(box, nullptr);
  box->setFocus();
  CellEditorProcess();
  ASSERT_EQ(QApplication::focusWidget(), box);
  // The box claims none of their keys (a plain QLineEdit claims Undo,
  // Copy and Select All for itself), but keeps its own editing keys.
  for (Qt::Key key : {Qt::Key_Z, Qt::Key_C, Qt::Key_A, Qt::Key_S, Qt::Key_W}) {
    QKeyEvent claim(QEvent::ShortcutOverride, key, Qt::ControlModifier);
    claim.ignore();
    QApplication::sendEvent(box, &claim);
    EXPECT_FALSE(claim.isAccepted()) << key;
  }
  QKeyEvent ownKey(QEvent::ShortcutOverride, Qt::Key_V, Qt::ControlModifier);
  ownKey.ignore();
  QApplication::sendEvent(box, &ownKey);
  EXPECT_TRUE(ownKey.isAccepted()) << "Ctrl+V pastes into the box";
  // Each key acts as its item after the menu states are refreshed: Undo,
  // with nothing to undo, is greyed then and runs nothing.
  for (const char* keys : {"Ctrl+Z", "Ctrl+C", "Ctrl+A", "Ctrl+S"}) system_->SendKey(keys);
  ASSERT_TRUE(CellEditorPoll([&] { return app_->commands.size() >= 3; }));
  EXPECT_EQ(app_->commands, (std::vector<int>{command::kCopy, command::kSelectAll, command::kSave}));
  EXPECT_EQ(box->text().toStdString(), "2.2");
  const platform::WindowId w = d->GetFrameWindow();
  system_->SendKey("Ctrl+W");
  EXPECT_TRUE(CellEditorPoll([&] { return app_->Documents().FindByWindow(w) == nullptr; }));
}

// A shown text keeps its selection while the grid has the focus, so what
// is typed there replaces it; after a click into the text Ctrl+A selects
// the text (the box claims the key), and Enter stores it.
TEST_F(QtCellEditorTest, TypingIntoTheGridReplacesTheShownTextAndCtrlAAfterAClickSelectsIt) {
  QLineEdit* box = nullptr;
  EditorGridDocument* d = OpenGrid(false, &box);
  ASSERT_NE(box, nullptr);
  box->setFocus();
  CellEditorProcess();
  QWidget* grid = box->parentWidget();
  grid->setFocus();
  CellEditorProcess();
  ASSERT_NE(QApplication::focusWidget(), box);
  EXPECT_EQ(box->selectedText().toStdString(), "2.2");
  QTest::keyClicks(grid, "77.5");
  CellEditorProcess();
  EXPECT_EQ(box->text().toStdString(), "77.5");

  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 4, box->height() / 2));
  CellEditorProcess();
  QKeyEvent claim(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier);
  claim.ignore();
  QApplication::sendEvent(box, &claim);
  EXPECT_TRUE(claim.isAccepted()) << "Ctrl+A is the box's after a click into its text";
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(box->selectedText().toStdString(), "77.5");
  QTest::keyClicks(box, "3");
  KeyInto(box, Qt::Key_Return);
  EXPECT_EQ(d->texts[std::make_pair(1, 1)], "3");
  EXPECT_TRUE(app_->commands.empty());
}

TEST_F(QtCellEditorTest, AnInCellEditCoversItsCellAndScrollingItAwayEndsIt) {
  QLineEdit* box = nullptr;
  EditorGridDocument* d = OpenGrid(true, &box);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_FALSE(box->hasFrame());
  const ZoneRect& v = d->CellView();
  EXPECT_EQ(box->geometry().top(), v.top + d->GetRowHeight());
  EXPECT_EQ(box->geometry().left(), v.left + d->GetColumnWidth(0));
  EXPECT_EQ(box->geometry().width(), d->GetColumnWidth(1));

  QTest::keyClicks(box, "7");
  QScrollBar* bar = Sub(d)->findChild<QScrollBar*>("verticalBar");
  ASSERT_NE(bar, nullptr);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  CellEditorProcess();
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(d->editor.Editing(), 0);
  d->SetCurrentCell(3, 1, 0);
  EXPECT_TRUE(d->texts.empty()) << "the edit scrolled away was ended, not stored";
}

}  // namespace
