// EDI's dialog and window on the Qt back end, offscreen: the "Edit Series"
// dialog's controls lie inside it and apart, the series window shows its
// title and the record's values, and closing the file closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <string>
#include <vector>

#include "dataio/dedit_edit_windows.h"
#include "dataio/dedit_file.h"
#include "gui/dedit/dedit_edit_document.h"
#include "gui/dedit/dedit_windows.h"
#include "gui/dedit/edit_series_dialog.h"
#include "gui/framework/windowed_application.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/support/offscreen_qt.h"

namespace {

// It adds a title only; the series windows come from InstallDeditWindows in the fixture's SetUp.
class DeditQtApplication : public EWindowedApplication {
 public:
  DeditQtApplication() : EWindowedApplication("Dedit windows") {}
};

class QtDeditWindowTest : public OffscreenFrameTest<DeditQtApplication> {
 protected:
  // The frame comes first because InstallDeditWindows takes the application. The record is filled
  // in by hand, so count has to agree with the length of values: three values, count 3.
  void SetUp() override {
    OpenFrame({});
    dedit_.fileName = "e.zol";
    dedit_.open = true;
    DeditSeries& news = dedit_.AppendSeries("NEWS");
    news.values = {1.5, 2.5, 3.5};
    news.count = 3;
    news.inMemory = true;
    news.dates = calendartest::Quarterly(1990, 1);
    InstallDeditWindows(*app_, nullptr);
  }
  // The documents are closed and their pending events run while the frame still exists; only then
  // is the frame closed.
  void TearDown() override {
    RemoveDeditWindows();
    app_->Documents().CloseDocuments(nullptr, 0);
    DeditQtProcess();
    CloseFrame();
  }
  // Each of the five passes serves Qt's queue and then the window system's, so work that one
  // leaves for the other is done before a test looks at the result.
  void DeditQtProcess() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      system_->Dispatch(false);
    }
  }
  // The title must match exactly. Hidden widgets are searched too, so a caller that needs a
  // visible window checks that itself, and nullptr means that no subwindow with this title is
  // left.
  static QMdiSubWindow* DeditSubWindow(const QString& title) {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->windowTitle() == title) return sub;
    return nullptr;
  }

  // As a fixture member it outlives TearDown, so the windows opened on it are closed before it is
  // destroyed.
  Dedit dedit_;
};

bool DeditRectsOverlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(QtDeditWindowTest, TheEditSeriesDialogsControlsLieInsideItAndApart) {
  EditSeriesClass d(*app_, dedit_);
  d.ShowModeless();
  const platform::WindowId w = d.Window();
  ASSERT_NE(w, platform::kNoWindow);
  platform::DialogSystem& dialogs = system_->TemplateDialogs();
  const platform::Rect client = system_->ClientRect(w);
  const platform::DialogTemplate t = EditSeriesClass::Template();
  std::vector<platform::Rect> placed;
  for (const platform::DialogControl& c : t.controls) {
    const platform::Rect r = dialogs.ControlRect(w, c.id);
    EXPECT_GE(r.x, 0) << c.id;
    EXPECT_GE(r.y, 0) << c.id;
    EXPECT_LE(r.x + r.width, client.width) << c.id;
    EXPECT_LE(r.y + r.height, client.height) << c.id;
    // Comparing each control with those already placed covers every pair once. No kind of control
    // is exempt here, so a frame drawn around others would fail.
    for (const platform::Rect& other : placed) EXPECT_FALSE(DeditRectsOverlap(r, other)) << c.id;
    placed.push_back(r);
  }
  // The file's series fill the list.
  DialogSelectList* list = d.AttachedList(EditSeriesClass::kList);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List()->Count(), 1);
  std::string row;
  list->FormatItem(list->List()->GetValue(0), row);
  EXPECT_EQ(row, "NEWS");
  d.Finish();
}

TEST_F(QtDeditWindowTest, TheSeriesWindowShowsItsTitleAndValuesAndClosesWithItsFile) {
  // The name is passed in lower case although the series is NEWS; the title looked up below
  // expects the record's own spelling.
  DeditEditDocument* window = OpenSeriesEditWindow(*app_, dedit_, "news", false, nullptr);
  ASSERT_NE(window, nullptr);
  DeditQtProcess();
  QMdiSubWindow* sub = DeditSubWindow("Series Edit: NEWS from e.zol");
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->isVisible());
  std::string cell;
  CellInfo info{};
  window->GetCellText(0, 0, cell, &info);
  // The test looks for 1.5 within the cell's text, so padding or further decimals do not matter.
  EXPECT_NE(cell.find("1.5"), std::string::npos) << cell;
  EXPECT_EQ(window->ObservationCount(), 3);

  CloseDeditWindows(dedit_);
  // The events have to run before the checks. The window is then looked up again by title, because
  // sub may point to a destroyed widget.
  DeditQtProcess();
  EXPECT_EQ(DeditSubWindow("Series Edit: NEWS from e.zol"), nullptr);
  EXPECT_EQ(app_->Documents().FirstDocument(), nullptr);
}

}  // namespace
