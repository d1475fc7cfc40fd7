// The Find and Replace dialogs and the per-match question on the Qt back
// end, offscreen: every control inside the dialog, every text with the
// room it needs, the histories in the combo boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>

#include "gui/text/replace_question.h"
#include "gui/text/search_dialogs.h"
#include "gui/text/search_settings.h"
#include "gui/framework/windowed_application.h"
#include "platform/gui_calls.h"
#include "tests/support/offscreen_qt.h"

namespace {

class SearchApplication : public EWindowedApplication {
 public:
  SearchApplication() : EWindowedApplication("Search") {}
};

class QtSearchDialogsTest : public OffscreenFrameTest<SearchApplication> {
 protected:
  void SetUp() override {
    SharedSearchSettings() = SearchSettings{};
    OpenFrame({});
  }
  void TearDown() override {
    CloseFrame();
    SharedSearchSettings() = SearchSettings{};
  }
  static QWidget* Shown(const char* title) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowTitle() == title && top->isVisible()) return top;
    return nullptr;
  }
  // Every visible control inside the dialog, labels and buttons wide enough
  // for their texts; the number of visible controls.
  static int CheckLayout(QWidget* dialog) {
    int controls = 0;
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->isVisible()) continue;
      ++controls;
      EXPECT_TRUE(dialog->rect().contains(child->geometry())) << child->metaObject()->className();
      if (auto* label = qobject_cast<QLabel*>(child)) {
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
      }
      if (auto* button = qobject_cast<QAbstractButton*>(child)) {
        EXPECT_LE(button->sizeHint().width(), button->width() + 2) << button->text().toStdString();
      }
    }
    return controls;
  }
};

TEST_F(QtSearchDialogsTest, FindAndReplaceShowTheirControlsAndHistories) {
  SearchSettings& s = SharedSearchSettings();
  s.findHistory.Add("older");
  s.findHistory.Add("newer");
  s.replaceHistory.Add("with");
  {
    SearchDialogClass find(*app_, SelectionFirstLine("picked"));
    find.ShowModeless();
    QWidget* dialog = Shown("Search String Parameters");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CheckLayout(dialog), 9);
    auto* combo = dialog->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText().toStdString(), "picked");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0).toStdString(), "newer");
  }
  {
    ReplaceDialogClass replace(*app_, std::nullopt);
    replace.ShowModeless();
    QWidget* dialog = Shown("Replace String Parameters");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CheckLayout(dialog), 10);
    EXPECT_EQ(dialog->findChildren<QComboBox*>().size(), 2);
  }
  {
    ReplaceYNCDialogClass question(*app_);
    question.ShowModeless();
    QWidget* dialog = Shown("Replace");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CheckLayout(dialog), 5);
  }
}

TEST_F(QtSearchDialogsTest, EnterInTheFindComboAcceptsAlsoWhenItsTextIsSelectedAndListed) {
  // The offered text is selected and already in the history: Enter still
  // presses OK (an Escape posted after it ends the run should it not).
  SharedSearchSettings().findHistory.Add("abc");
  SearchDialogClass find(*app_, SelectionFirstLine("abc"));
  platform::GuiCalls::Instance().Post([] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    QLineEdit* field = dialog->findChild<QComboBox*>()->lineEdit();
    ASSERT_TRUE(field->hasSelectedText());
    QTest::keyClick(field, Qt::Key_Return);
  });
  platform::GuiCalls::Instance().Post([] { system_->SendKey("Escape"); });
  EXPECT_EQ(find.RunModal(), 1);
  EXPECT_EQ(SharedSearchSettings().findText, "abc");
  EXPECT_EQ(SharedSearchSettings().findHistory.Count(), 1);
}

}  // namespace
