// A dialog's "DialogList" control and framed groups on the recording
// window system: clicks, double clicks, keys, Tab, the wheel and the
// paint of a bound list; the selected items read back; a framed group's
// ridge and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "gui/framework/dialog.h"
#include "gui/framework/dialog_controls/dialog_list_control.h"
#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "platform/key_codes.h"
#include "platform/painter/recording_painter.h"
#include "platform/recording_window_system.h"

namespace {

using platform::ControlKind;
using platform::EventKind;
using platform::RecordingDialogs;
using platform::WindowEvent;
using platform::WindowId;

// The addresses of these strings serve as the item values, so a selection read back is compared by
// pointer and not by text.
const char* const kListNames[] = {"GDP", "CONS", "INV", "RATE", "M2", "M1", "EXPORTS", "IMPORTS",
                                  "WAGES", "PRICES", "HOURS", "JOBS", "TAXES", "DEBT", "RENT", "OIL"};

// OK, Cancel, a list (3) 60 units high, a field (4), a group box (5).
platform::DialogTemplate ListTemplate() {
  // The window system knows the list, field and group as 1003 to 1005, while the dialog's own
  // methods call them 3 to 5. Scripts use the first form through r and the second through d.
  platform::DialogTemplate t;
  t.title = "Series";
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

// A dialog with a text list bound in InitDialog; OnControl answers what
// the test sets and records what it heard.
class ListDialog : public EDialog {
 public:
  // The list keeps the address of items, so items must stay declared before list: it is then built
  // first and destroyed last. The names start over after 16 rows.
  ListDialog(WindowHost& host, int flags, int rows) : EDialog(host, ListTemplate(), 5), list(flags, &items) {
    for (int i = 0; i < rows; ++i) items.AddUnique(reinterpret_cast<EList::Value>(kListNames[i % 16]));
  }
  // Both calls take the dialog's own numbers. Without the second one the group box would not be
  // painted by the framework, which the paint test depends on.
  void InitDialog() override {
    AttachSelectList(3, &list);
    SubclassFramedGroup(5);
  }
  // The return value decides what follows: when it is 0, a double click on the list goes on to end
  // the dialog.
  int OnControl(int control, int message, int code) override {
    heard.push_back(control);
    return answer;
  }
  EList items;
  ListBoxTextSelector list;
  std::vector<int> heard;
  int answer = 1;
};

class DialogListTest : public testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<EWindowedApplication>("Lists");
    ASSERT_TRUE(app_->SetUpMainWindow(&system_, {}));
    requests_ = std::make_unique<WindowedRequests>(*app_);
    InstallWindowRequests(requests_.get());
  }
  // The installed pointer is cleared first, so no request can be sent to an application that is
  // already gone. The application then lets go of the window system before it is destroyed.
  void TearDown() override {
    InstallWindowRequests(nullptr);
    app_->ReleaseWindowSystem();
    app_.reset();
  }
  // The script has to be queued before RunModal, which runs it while the dialog is open and
  // returns once the dialog has ended. A script must therefore end the dialog, if by nothing else
  // then by PressEscape.
  int Run(EDialog& d, RecordingDialogs::Script script) {
    system_.RecordedDialogs().ScriptModal(std::move(script));
    return d.RunModal();
  }
  long Mouse(WindowId w, int action, int y, int keys = 0) {
    WindowEvent e(EventKind::kMouse, action);
    e.x = 20;
    e.y = y;
    e.keys = keys;
    return system_.Inject(w, e);
  }
  // The client y of the middle of a row.
  static int ListRowY(DialogSelectList& list, int row) {
    // Row rectangles are in the coordinates of the scrolled zone, so the point is converted to the
    // client area. Half a row's height keeps it clear of the edges between rows.
    return list.ZonePointToClient(0, list.GetRowRect(row).top + list.GetRowHeight() / 2).y;
  }
  static std::string ListSelection(EList& items) {
    // One digit for each row from the top: "00100" means that only the third row, index 2, is
    // selected.
    std::string s;
    for (int i = 0; i < items.Count(); ++i) s += items.IsSelected(i) ? '1' : '0';
    return s;
  }

  // Declared first so that it is destroyed last, after the application that was given its address.
  platform::RecordingWindowSystem system_;
  std::unique_ptr<EWindowedApplication> app_;
  std::unique_ptr<WindowedRequests> requests_;
};

TEST_F(DialogListTest, AClickSelectsSilentlyAndADoubleClickEndsADialogThatAnswersZero) {
  ListDialog d(*app_, 2, 5);
  d.answer = 0;
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    const WindowId list = r.ControlWindow(w, 1003);
    // The press takes both the mouse capture and the focus, and the release gives back the capture
    // only. A single click selects the row without calling OnControl.
    Mouse(list, platform::kMouseDown, ListRowY(d.list, 2));
    EXPECT_EQ(system_.CaptureWindow(), list);
    EXPECT_EQ(system_.FocusWindow(), list);
    Mouse(list, platform::kMouseUp, ListRowY(d.list, 2));
    EXPECT_EQ(system_.CaptureWindow(), platform::kNoWindow);
    EXPECT_EQ(ListSelection(d.items), "00100");
    EXPECT_TRUE(d.heard.empty());
    EXPECT_FALSE(r.Get(w).ended);
    // The second click of a double click on row 3.
    Mouse(list, platform::kMouseDown, ListRowY(d.list, 3));
    Mouse(list, platform::kMouseUp, ListRowY(d.list, 3));
    Mouse(list, platform::kMouseDoubleClick, ListRowY(d.list, 3));
    EXPECT_EQ(d.heard, std::vector<int>{3});
    EXPECT_TRUE(r.Get(w).ended);
  });
  // The result is the one OK gives. The selection can still be read after the end because the
  // items belong to d and not to the control's window.
  EXPECT_EQ(d.Result(), 1);
  EXPECT_EQ(d.FirstSelectedListItem(3), reinterpret_cast<EList::Value>(kListNames[3]));
}

TEST_F(DialogListTest, KeysTheListLeavesPressOkOrCancelAndTabMovesTheFocus) {
  struct Case {
    int key;
    int result;
  };
  // Return and Escape end the dialog with the results of OK and Cancel. Neither is reported to
  // OnControl, so heard still holds just the 3 that Down left there.
  for (const Case c : {Case{platform::kVkReturn, 1}, Case{platform::kVkEscape, 0}}) {
    ListDialog d(*app_, 0, 5);
    Run(d, [&](RecordingDialogs& r, WindowId w) {
      const WindowId list = r.ControlWindow(w, 1003);
      // Down is the list's: it tells the dialog and moves the selection.
      system_.Inject(list, {EventKind::kKeyDown, platform::kVkDown});
      EXPECT_EQ(d.heard, std::vector<int>{3});
      EXPECT_EQ(ListSelection(d.items), "01000");
      system_.Inject(list, {EventKind::kKeyDown, c.key});
      EXPECT_TRUE(r.Get(w).ended);
    });
    EXPECT_EQ(d.Result(), c.result) << c.key;
    EXPECT_EQ(d.heard, std::vector<int>{3});
  }
  ListDialog d(*app_, 0, 5);
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    const WindowId list = r.ControlWindow(w, 1003);
    system_.SetFocus(list);
    // A key press arrives as a key down and a character, and the pair must move the focus one stop
    // only: from the list to the field that follows it in the template.
    system_.Inject(list, {EventKind::kKeyDown, platform::kVkTab});
    system_.Inject(list, {EventKind::kChar, '\t'});
    EXPECT_EQ(r.Get(w).focus, 1004);
    EXPECT_NE(system_.FocusWindow(), list);
    // The focus is put back on the list first, so that Shift+Tab is tried from the same place and
    // lands on Cancel, the control before it.
    system_.SetFocus(list);
    WindowEvent back(EventKind::kChar, '\t');
    back.keys = platform::kMkShift;
    system_.Inject(list, back);
    EXPECT_EQ(r.Get(w).focus, 2);
    EXPECT_TRUE(d.heard.empty());
    EXPECT_FALSE(r.Get(w).ended);
    r.PressEscape(w);
  });
}

TEST_F(DialogListTest, TheWheelScrollsALineUpOnlyForAPositiveDelta) {
  ListDialog d(*app_, 0, 40);
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    const WindowId list = r.ControlWindow(w, 1003);
    // The list must be longer than a page, or there would be nothing to scroll and the positions
    // below would prove nothing.
    ASSERT_LT(d.list.VViewScroll::PageSize(), 40);
    const int step = d.list.VViewScroll::Step();
    // A delta of 0 counts as down just like -120, so these three events move three steps. The
    // single 120 after them goes one step back, to 2 * step.
    for (const int delta : {0, -120, 0}) system_.Inject(list, {EventKind::kWheel, delta});
    EXPECT_EQ(d.list.VViewScroll::Position(), 3 * step);
    system_.Inject(list, {EventKind::kWheel, 120});
    EXPECT_EQ(d.list.VViewScroll::Position(), 2 * step);
    // The bar's thumb moves the list too.
    system_.Inject(list, {EventKind::kVScroll, platform::kSbThumbPosition, 4 * step});
    EXPECT_EQ(d.list.VViewScroll::Position(), 4 * step);
    EXPECT_EQ(system_.Get(list).bars[1].position, 4 * step);
    EXPECT_EQ(system_.FocusWindow(), list);
    r.PressEscape(w);
  });
}

TEST_F(DialogListTest, AButtonHeldBelowTheListKeepsMovingDownUntilReleased) {
  ListDialog d(*app_, 0, 40);
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    const WindowId list = r.ControlWindow(w, 1003);
    // Ten pixels under the client area, so the drag leaves the list while the button is held.
    const int below = system_.ClientRect(list).height + 10;
    Mouse(list, platform::kMouseDown, ListRowY(d.list, 0));
    Mouse(list, platform::kMouseMove, below, platform::kMkLButton);
    const int afterMove = d.list.VViewScroll::Focus();
    EXPECT_EQ(afterMove, 1);
    // Each tick of the held button is another step down.
    system_.AdvanceClock(3 * DialogListControl::kRepeatMilliseconds);
    EXPECT_EQ(d.list.VViewScroll::Focus(), afterMove + 3);
    Mouse(list, platform::kMouseUp, below);
    system_.AdvanceClock(3 * DialogListControl::kRepeatMilliseconds);
    EXPECT_EQ(d.list.VViewScroll::Focus(), afterMove + 3);
    EXPECT_TRUE(d.heard.empty());
    r.PressEscape(w);
  });
}

TEST_F(DialogListTest, AListPaintsItsRowsInsideAFrameAndAFramedGroupItsRidgeAndText) {
  ListDialog d(*app_, 0, 5);
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    const WindowId list = r.ControlWindow(w, 1003);
    const platform::Rect client = system_.ClientRect(list);
    // Without a rectangle the whole window is marked for painting, so the recorded drawings cover
    // every visible row and the frame.
    system_.Invalidate(list, nullptr);
    const std::vector<RecordedDrawing> rows = system_.PaintPending(list);
    std::vector<std::string> texts;
    bool framed = false;
    for (const RecordedDrawing& g : rows) {
      if (g.kind == RecordedDrawing::kText) {
        texts.push_back(g.text);
        EXPECT_GE(g.points[0].x, 1) << g.text;  // no mark column, inside the frame
      }
      // The frame has to run along the outermost pixels, from 0,0 to width - 1, height - 1.
      if (g.kind == RecordedDrawing::kStrokeRectangle && g.points[0].x == 0 && g.points[0].y == 0 &&
          g.points[1].x == client.width - 1 && g.points[1].y == client.height - 1)
        framed = true;
    }
    EXPECT_TRUE(framed);
    EXPECT_EQ(texts, (std::vector<std::string>{"GDP", "CONS", "INV", "RATE", "M2"}));
    // The group box is drawn by the framework now, from its own text.
    const WindowId group = r.ControlWindow(w, 1005);
    ASSERT_NE(group, platform::kNoWindow);
    // The template's text is "Method", so finding "Estimator" in the paint shows that the caption
    // is taken from the field's present text.
    d.SetFieldText(5, "Estimator");
    system_.Invalidate(group, nullptr);
    int lines = 0;
    std::string caption;
    double captionY = -1;
    for (const RecordedDrawing& g : system_.PaintPending(group)) {
      if (g.kind == RecordedDrawing::kStroke) ++lines;
      if (g.kind == RecordedDrawing::kText) {
        caption = g.text;
        captionY = g.points[0].y;
      }
    }
    EXPECT_EQ(lines, 4);  // two lines for each of the ridge's two frames
    EXPECT_EQ(caption, "Estimator");
    EXPECT_EQ(captionY, 0);
    r.PressEscape(w);
  });
}

TEST_F(DialogListTest, TheSelectedItemsReadBackInOrder) {
  ListDialog d(*app_, 1, 6);
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(d.FirstSelectedListItem(3), 0);
    // Rows 1, 4 and 5 get selected, leaving a gap that the walk below has to skip.
    d.items.SelectRange(1, 1, 1);
    d.items.SelectRange(4, 5, 1);
    EXPECT_EQ(d.RewindListCursor(3), 3);
    EXPECT_EQ(d.FirstSelectedListItem(3), reinterpret_cast<EList::Value>(kListNames[1]));
    // Each call goes on from where the last one stopped, so the order of these lines matters; 0
    // tells that no selected item is left.
    EXPECT_EQ(d.NextSelectedListItem(3), reinterpret_cast<EList::Value>(kListNames[4]));
    EXPECT_EQ(d.NextSelectedListItem(3), reinterpret_cast<EList::Value>(kListNames[5]));
    EXPECT_EQ(d.NextSelectedListItem(3), 0);
    // Controls without a list read nothing.
    EXPECT_EQ(d.FirstSelectedListItem(4), 0);
    // Control 4 is the edit field and 9 isn't in the template at all, yet both are answered with
    // 0.
    EXPECT_EQ(d.NextSelectedListItem(9), 0);
    r.PressEscape(w);
  });
}

}  // namespace
