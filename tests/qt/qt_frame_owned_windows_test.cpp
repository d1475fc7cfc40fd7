// What a frame owns on the Qt back end, offscreen: a frame destroyed while
// a modal dialog, a popup menu or a file dialog of its own runs ends that
// run cancelled (no crash, no use of a deleted object); a modeless dialog
// hears that it goes with the frame; replaced toolbar buttons and
// accelerators leave nothing behind, and a menu item's key taken by an
// accelerator comes back; a document that holds the mouse lets it go.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/common_dialogs.h"
#include "platform/dialogs.h"
#include "platform/qt_module.h"
#include "tests/support/offscreen_qt.h"

namespace {

// Named one by one: a directive would make the platform's ToolbarButton
// clash with the framework's in a batch that includes this file first.
using platform::ControlKind;
using platform::DialogEvent;
using platform::DialogEventKind;
using platform::DialogHandler;
using platform::DialogTemplate;
using platform::EventKind;
using platform::FileDialogAnswer;
using platform::FileDialogRequest;
using platform::MenuEntry;
using platform::ShowMode;
using platform::WindowEvent;
using platform::WindowHandler;
using platform::WindowId;
using platform::kNoWindow;
using platform::kOkId;
using platform::kStyleDefault;
using platform::kStyleVScroll;

struct Heard : WindowHandler {
  std::vector<EventKind> kinds;
  std::vector<int> commands;
  long Handle(WindowId, const WindowEvent& e) override {
    kinds.push_back(e.kind);
    if (e.kind == EventKind::kCommand) commands.push_back(e.a);
    return 0;
  }
};

struct DialogHeard : DialogHandler {
  std::vector<DialogEventKind> kinds;
  long Handle(WindowId, const DialogEvent& e) override {
    kinds.push_back(e.kind);
    return 1;
  }
};

DialogTemplate WithList() {
  DialogTemplate t;
  t.title = "Owned";
  t.rect = {0, 0, 120, 60};
  t.controls = {{ControlKind::kPushButton, kOkId, "OK", kStyleDefault, {10, 40, 50, 14}},
                {ControlKind::kDialogList, 1005, "", kStyleVScroll, {10, 10, 60, 24}}};
  return t;
}

class QtFrameOwnedTest : public OffscreenQtTest {
 protected:
  void SetUp() override {
    ASSERT_NE(system_, nullptr);
    frame_ = system_->CreateFrame("Owner", &heard_);
    system_->ShowFrame(frame_);
  }
  void TearDown() override {
    system_->DestroyWindow(frame_);
    Flush();
  }
  // Runs what is posted, deferred deletes included.
  static void Flush() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  // Destroys the frame from the loop of whatever runs next.
  void DestroyFrameSoon() {
    const WindowId frame = frame_;
    QTimer::singleShot(50, qApp, [frame] { system_->DestroyWindow(frame); });
  }
  QMainWindow* FrameWidget() const {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* main = qobject_cast<QMainWindow*>(w); main && main->windowTitle() == "Owner" && main->isVisible())
        return main;
    return nullptr;
  }

  Heard heard_;
  WindowId frame_ = kNoWindow;
};


TEST_F(QtFrameOwnedTest, AModalDialogEndsCancelledWhenItsFrameGoes) {
  DialogHeard modal;
  DestroyFrameSoon();
  EXPECT_EQ(system_->TemplateDialogs().RunModal(frame_, WithList(), &modal), 0);
  ASSERT_FALSE(modal.kinds.empty());
  EXPECT_EQ(modal.kinds.back(), DialogEventKind::kDestroy);
  EXPECT_FALSE(system_->IsWindow(frame_));
}

TEST_F(QtFrameOwnedTest, APopupMenuEndsWhenItsFrameGoes) {
  DestroyFrameSoon();
  const std::vector<MenuEntry> entries = {{MenuEntry::kItem, 41, "Copy", ""}, {MenuEntry::kItem, 42, "Paste", ""}};
  EXPECT_EQ(system_->TrackPopupMenu(frame_, entries, 10, 10), 0);
}

TEST_F(QtFrameOwnedTest, AFileDialogEndsCancelledWhenItsFrameGoes) {
  DestroyFrameSoon();
  FileDialogRequest request;
  request.owner = frame_;
  request.title = "Open";
  request.filterIndex = 1;
  const FileDialogAnswer answer = system_->Dialogs().ChooseFile(request);
  EXPECT_TRUE(answer.cancelled);
  EXPECT_TRUE(answer.paths.empty());
  EXPECT_EQ(answer.filterIndex, 1);
}

TEST_F(QtFrameOwnedTest, AModelessDialogAndItsSurfaceGoWithTheFrame) {
  DialogHeard heard;
  const WindowId dialog = system_->TemplateDialogs().CreateModeless(frame_, WithList(), &heard);
  const WindowId list = system_->TemplateDialogs().ControlWindow(dialog, 1005);
  ASSERT_NE(list, kNoWindow);
  system_->DestroyWindow(frame_);
  EXPECT_FALSE(system_->IsWindow(dialog));
  EXPECT_FALSE(system_->IsWindow(list));
  ASSERT_FALSE(heard.kinds.empty());
  EXPECT_EQ(heard.kinds.back(), DialogEventKind::kDestroy);
}

TEST_F(QtFrameOwnedTest, ReplacedToolbarButtonsLeaveNoActionsBehind) {
  QMainWindow* main = FrameWidget();
  ASSERT_NE(main, nullptr);
  auto* toolbar = main->findChild<QToolBar*>();
  ASSERT_NE(toolbar, nullptr);
  const std::vector<platform::ToolbarButton> buttons = {{51, {}, {}, "Open", ""}, {0, {}, {}, "", ""}, {52, {}, {}, "Save", ""}};
  system_->SetToolbarButtons(frame_, buttons);
  Flush();
  const auto owned = toolbar->findChildren<QAction*>(Qt::FindDirectChildrenOnly).size();
  for (int i = 0; i < 3; ++i) system_->SetToolbarButtons(frame_, buttons);
  Flush();
  EXPECT_EQ(toolbar->findChildren<QAction*>(Qt::FindDirectChildrenOnly).size(), owned);
  toolbar->actions().back()->trigger();
  EXPECT_EQ(heard_.commands, std::vector<int>{52});
}

TEST_F(QtFrameOwnedTest, AMenuItemGetsItsKeyBackWhenTheAcceleratorsChange) {
  system_->SetMenuBar(frame_, {{MenuEntry::kPopup, 0, "&Edit", ""},
                               {MenuEntry::kItem, 61, "Find", "Ctrl+K"},
                               {MenuEntry::kEnd, 0, "", ""}});
  system_->SendKey("Ctrl+K");
  system_->SetAccelerators(frame_, {{"Ctrl+K", 62}});
  system_->SendKey("Ctrl+K");
  system_->SetAccelerators(frame_, {});
  system_->SendKey("Ctrl+K");
  Flush();
  EXPECT_EQ(heard_.commands, (std::vector<int>{61, 62, 61}));
}

// A key acts on the menu states of the moment: the frame hears kInitMenu
// first, once, as when a menu opens, so an item greyed before runs when
// the refresh enables it, and one the refresh greys runs nothing.
TEST_F(QtFrameOwnedTest, AKeyBringsTheMenuStatesUpToDateBeforeItsCommand) {
  struct Refreshing : WindowHandler {
    std::vector<EventKind> kinds;
    std::vector<int> commands;
    bool enable = true;
    WindowId frame = kNoWindow;
    long Handle(WindowId, const WindowEvent& e) override {
      kinds.push_back(e.kind);
      if (e.kind == EventKind::kInitMenu) system_->EnableMenuItem(frame, 61, enable);
      if (e.kind == EventKind::kCommand) commands.push_back(e.a);
      return 0;
    }
  } refreshing;
  refreshing.frame = system_->CreateFrame("Refreshing", &refreshing);
  MenuEntry find{MenuEntry::kItem, 61, "Find", "Ctrl+K"};
  find.enabled = false;
  system_->SetMenuBar(refreshing.frame, {{MenuEntry::kPopup, 0, "&Edit", ""}, find, {MenuEntry::kEnd, 0, "", ""}});
  refreshing.kinds.clear();
  system_->SendKey("Ctrl+K");
  Flush();
  EXPECT_EQ(refreshing.commands, std::vector<int>{61});
  EXPECT_EQ(refreshing.kinds, (std::vector<EventKind>{EventKind::kInitMenu, EventKind::kCommand}));
  refreshing.enable = false;
  system_->SendKey("Ctrl+K");
  Flush();
  EXPECT_EQ(refreshing.commands, std::vector<int>{61});
  system_->DestroyWindow(refreshing.frame);
  Flush();
}

TEST_F(QtFrameOwnedTest, ADestroyedDocumentLetsTheMouseGo) {
  Heard heard;
  const WindowId doc = system_->CreateDocumentWindow(frame_, &heard);
  system_->ShowWindow(doc, ShowMode::kShow);
  Flush();
  system_->SetCapture(doc);
  ASSERT_NE(QWidget::mouseGrabber(), nullptr);
  system_->DestroyWindow(doc);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

}  // namespace
