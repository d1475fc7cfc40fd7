// Document windows on the recording window system: titles, registration
// and the activation chain, readiness and layout, the close protocol with
// its prompt, owned documents and Keep Open, the Edit menu, the toolbar
// calls and the document window procedure.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/document.h"
#include "gui/framework/document_window_proc.h"
#include "gui/framework/toolbar.h"
#include "gui/framework/undo_document.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "language/interpreter/run_state.h"
#include "platform/gui_calls.h"
#include "platform/recording_window_system.h"
#include "tests/gui/row_document.h"

namespace {

using platform::BoxAnswer;
using platform::EventKind;
using platform::Rect;
using platform::WindowEvent;

class DocumentTestApplication : public EWindowedApplication {
 public:
  DocumentTestApplication() : EWindowedApplication("Documents") {}
  void SetDocumentMenuState(int hasDocuments) override { menuStates.push_back(hasDocuments); }
  int CanUpdateMenus() override { return canUpdateMenus; }
  int PreCommand(int id) override { return id == takenCommand; }
  std::vector<int> menuStates;
  int canUpdateMenus = 1;
  int takenCommand = 0;  // the one command the program handles before routing
};

// A log shared by the documents of a test, so that orders across
// documents show.
std::vector<std::string>* journal = nullptr;
void Note(const std::string& line) {
  if (journal) journal->push_back(line);
}

// A kind hands over its table, which the document only keeps.
ToolbarButton kButtons[] = {{101, 0, 1}, {0, 0, -1}};

class TestDocument : public EDocument {
 public:
  TestDocument(WindowHost& host, std::string name, EDocument* owner = nullptr)
      : EWindow(host), EDocument(host), name_(std::move(name)) {
    SetOwner(owner);
    SetTitleFromPath(name_);
  }
  ~TestDocument() override { Note("destroy " + name_); }

  // Kinds with unsaved data ask before they close.
  int CloseWithoutPrompt() override {
    Note("close " + name_);
    return unsaved ? CloseWithPrompt(1) : EDocument::CloseWithoutPrompt();
  }
  int Save() override {
    Note("save " + name_);
    return saveWorks;
  }
  void OnActivate() override { Note("activate " + name_); }
  void OnDeactivate() override { Note("deactivate " + name_); }
  void OnResize() override {
    ++layouts;
    if (flipBar) {
      barShown = !barShown;
      FrameRef().system->ShowScrollBar(GetFrameWindow(), platform::ScrollBar::kVertical, barShown);
    } else if (showBarOnce && !barShown) {
      barShown = true;
      FrameRef().system->ShowScrollBar(GetFrameWindow(), platform::ScrollBar::kVertical, true);
    }
  }
  void Initialize() override { ++initializations; }
  void Redraw() override { ++paints; }
  int GetWindowKind(ToolbarButton** buttons, const char** name) override {
    if (!hasButtons) return 0;
    *buttons = kButtons;
    *name = "TestDoc";
    return 1;
  }
  void RefreshContent() override { ++contentRefreshes; }
  int OnMouse(int action, int keys, int x, int y) override {
    Note("mouse " + std::to_string(action) + " " + std::to_string(keys) + " " + std::to_string(x) + "," +
         std::to_string(y));
    return 0;
  }
  void OnVScroll(int code, int position) override { Note("vscroll " + std::to_string(code)); }
  void OnUserMessage() override { Note("user " + name_); }
  int ShowContextMenu(int x, int y) override {
    Note("context " + std::to_string(x) + "," + std::to_string(y));
    return 0;
  }

  std::string name_;
  bool unsaved = false;
  int saveWorks = 1;
  bool flipBar = false, showBarOnce = false, barShown = true;
  bool hasButtons = false;
  int layouts = 0, initializations = 0, paints = 0, contentRefreshes = 0;
};

class RecordingToolbar : public DocumentToolbar {
 public:
  void Reset() override { log.push_back("reset"); }
  void SetButtons(ToolbarButtonSet* set) override {
    log.push_back(set && set->buttons == kButtons ? "buttons 1" : "no buttons");
  }
  void RefreshButtons(int mode) override { log.push_back("refresh " + std::to_string(mode)); }
  std::vector<std::string> log;
};

class DocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    RunState().stopFlag.store(false);
    app_ = std::make_unique<DocumentTestApplication>();
    ASSERT_TRUE(app_->SetUpMainWindow(&system_, {}));
    requests_ = std::make_unique<WindowedRequests>(*app_);
    InstallWindowRequests(requests_.get());
    system_.Resize(app_->Frame(), 1000, 700);
    journal = &log_;
    SetApplicationToolbar(&toolbar_);
  }
  void TearDown() override {
    SetApplicationToolbar(nullptr);
    app_->Documents().CloseDocuments(nullptr, 0);
    Dispatch();
    journal = nullptr;
    app_->ReleaseWindowSystem();
    InstallWindowRequests(nullptr);
    requests_.reset();
    app_.reset();
  }
  void Dispatch() { system_.Dispatch(false); }
  // Activates the document as a click on its frame would, and lets the
  // posted work run.
  void Activate(EDocument* d) {
    d->Activate();
    Dispatch();
  }
  // Asks the manager without touching the object, which may be gone.
  bool Open(const EDocument* d) { return app_->Documents().IsRegistered(d); }
  // The close and destroy lines of the log, taken.
  std::vector<std::string> Closes() {
    std::vector<std::string> out;
    for (const std::string& line : Take())
      if (line.rfind("close", 0) == 0 || line.rfind("destroy", 0) == 0) out.push_back(line);
    return out;
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log_);
    return out;
  }

  platform::RecordingWindowSystem system_;
  std::unique_ptr<DocumentTestApplication> app_;
  std::unique_ptr<WindowedRequests> requests_;  // the alerts of help pages show in boxes
  RecordingToolbar toolbar_;
  std::vector<std::string> log_;
};

TEST_F(DocumentTest, TitlesJoinNameAndTagAndShortenLongPaths) {
  auto* d = new TestDocument(*app_, "C:\\data\\x.prg");
  EXPECT_EQ(system_.Get(d->GetFrameWindow()).title, "C:\\data\\x.prg");  // no tag: no braces
  d->SetTitleTag("io");
  EXPECT_EQ(system_.Get(d->GetFrameWindow()).title, "C:\\data\\x.prg{io}");
  EXPECT_EQ(d->GetName(), "C:\\data\\x.prg");

  const std::string seventy = "/" + std::string(59, 'a') + "/file.txt0";
  ASSERT_EQ(seventy.size(), 70u);
  d->SetTitleFromPath(seventy);
  EXPECT_EQ(d->GetName(), seventy);
  d->SetTitleFromPath(seventy + "1");
  EXPECT_LT(d->GetName().size(), 71u);
  EXPECT_NE(d->GetName(), seventy + "1");
}

TEST_F(DocumentTest, FirstFrameStartsAtTheTopLeftCornerLaterOnesWhereTheSystemPutsThem) {
  ASSERT_EQ(EWindow::OpenFrameCount(), 0);
  auto* first = new TestDocument(*app_, "a");
  auto* second = new TestDocument(*app_, "b");
  // Moved to (0, 0) and sized to the client area it was made with (a
  // made frame is 400 by 300 with borders, caption and bars).
  EXPECT_EQ(system_.FrameRect(first->GetFrameWindow()), (Rect{0, 0, 400 - 2 * 4 - 16, 300 - 2 * 4 - 22 - 16}));
  EXPECT_NE(system_.FrameRect(second->GetFrameWindow()).x, 0);
  EXPECT_EQ(EWindow::OpenFrameCount(), 2);
}

TEST_F(DocumentTest, RegistrationSwitchesMenuStateAndClosingTheActiveOneActivatesThePreviousOne) {
  auto* a = new TestDocument(*app_, "a");
  auto* b = new TestDocument(*app_, "b");
  auto* c = new TestDocument(*app_, "c");
  EXPECT_EQ(app_->menuStates, (std::vector<int>{1}));
  Activate(a);
  Activate(c);
  Activate(b);
  Take();
  // The chain is b, c, a: closing b goes back to c, not to the next in
  // the list.
  EXPECT_EQ(b->Close(), 1);
  EXPECT_EQ(app_->Documents().GetActiveDocument(), c);
  EXPECT_EQ(Take(), (std::vector<std::string>{"close b", "destroy b", "activate c"}));  // its own work only
  c->Close();
  EXPECT_EQ(app_->Documents().GetActiveDocument(), a);
  a->Close();
  EXPECT_EQ(app_->Documents().GetActiveDocument(), nullptr);
  EXPECT_EQ(app_->menuStates, (std::vector<int>{1, 0}));
  // The frames go after their objects, from the loop.
  Dispatch();
  EXPECT_EQ(EWindow::OpenFrameCount(), 0);
}

// The MDI area, when the active window goes, brings forward a window of
// its own choosing (the first made); the previous one in the chain wins,
// whether the close came by the menu, by the frame's close event or by
// Close All around a window kept open.
TEST_F(DocumentTest, ThePreviousActiveDocumentStaysActiveOnceTheClosedFrameHasGone) {
  const auto active = [&](EDocument* d) {
    return app_->Documents().GetActiveDocument() == d && system_.ActiveDocument(app_->Frame()) == d->GetFrameWindow();
  };
  auto* first = new TestDocument(*app_, "first");
  auto* data = new TestDocument(*app_, "data");
  auto* editor = new TestDocument(*app_, "editor", data);
  Activate(first);
  Activate(data);
  Activate(editor);
  EXPECT_EQ(app_->Documents().DoActiveDocumentCommand(command::kClose), 1);
  Dispatch();
  EXPECT_TRUE(active(data)) << "after the Close command";

  editor = new TestDocument(*app_, "editor", data);
  Activate(editor);
  system_.Inject(editor->GetFrameWindow(), {EventKind::kClose});
  Dispatch();
  EXPECT_TRUE(active(data)) << "after the frame's close event";

  // Close All spares what a kept window owns: this one stands alone.
  editor = new TestDocument(*app_, "editor");
  first->ToggleKeepOpen();
  data->ToggleKeepOpen();
  Activate(editor);
  app_->DoCommand(command::kCloseAll);
  Dispatch();
  EXPECT_FALSE(Open(editor));
  EXPECT_TRUE(active(data)) << "after Close All";
}

TEST_F(DocumentTest, SizedBeforeCreatedTheFirstActivationInitializesOnceAndLaysOutThenPaints) {
  auto* d = new TestDocument(*app_, "a");
  const platform::WindowId w = d->GetFrameWindow();
  // Made and sized by the system before the object was registered: no
  // layout, nothing ready, nothing painted.
  system_.Resize(w, 300, 200);  // now registered: a size lays out
  EXPECT_EQ(d->layouts, 1);
  EXPECT_EQ(d->ReadinessBits(), EEventZone::kSized);
  EXPECT_EQ(d->initializations, 0);
  system_.PaintPending(w);
  EXPECT_EQ(d->paints, 0);

  auto* e = new TestDocument(*app_, "b");
  EXPECT_EQ(e->GetHoldState(), 1);  // waits for its first layout
  system_.ClearCalls();
  Activate(e);
  EXPECT_EQ(e->ReadinessBits(), EEventZone::kReady);
  EXPECT_EQ(e->GetHoldState(), 0);
  EXPECT_EQ(e->layouts, 1);
  EXPECT_EQ(e->initializations, 1);
  system_.PaintPending(e->GetFrameWindow());
  EXPECT_EQ(e->paints, 1);
  // A second activation and a second MarkCreated change nothing.
  Activate(d);
  Activate(e);
  e->MarkCreated();
  EXPECT_EQ(e->initializations, 1);
  EXPECT_EQ(d->initializations, 1);
  EXPECT_EQ(d->layouts, 1);  // d had no pending layout
}

TEST_F(DocumentTest, LayoutThatShowsABarRunsTwiceOneThatFlipsBarsStops) {
  auto* d = new TestDocument(*app_, "a");
  Activate(d);
  d->layouts = 0;
  d->barShown = false;
  d->showBarOnce = true;
  // Hiding the bar lays out; the layout shows it again, which lays out
  // once more for the smaller area, and that is all.
  system_.ShowScrollBar(d->GetFrameWindow(), platform::ScrollBar::kVertical, false);
  EXPECT_EQ(d->layouts, 2);
  EXPECT_TRUE(d->barShown);
  EXPECT_TRUE(system_.Get(d->GetFrameWindow()).barShown[1]);

  auto* f = new TestDocument(*app_, "b");
  f->flipBar = true;
  // Would recurse forever if every change laid out again: an outer layout
  // and two nested ones.
  Activate(f);
  EXPECT_EQ(f->layouts, 3);
  EXPECT_EQ(f->ReadinessBits(), EEventZone::kReady);
  system_.Resize(f->GetFrameWindow(), 250, 150);
  EXPECT_EQ(f->layouts, 6);
}

TEST_F(DocumentTest, ClosingWithChangesAsksAndCancelOrAFailedSaveKeepsTheWindow) {
  auto* d = new TestDocument(*app_, "C:\\x.dat");
  d->unsaved = true;
  Activate(d);
  system_.ScriptAnswer(BoxAnswer::kCancel);
  EXPECT_EQ(d->Close(), 0);
  ASSERT_EQ(system_.Boxes().size(), 1u);
  EXPECT_EQ(system_.Boxes()[0].text, "C:\\x.dat\nSave Changes Before Close?");
  EXPECT_EQ(system_.Boxes()[0].title, "");
  EXPECT_EQ(system_.Boxes()[0].owner, app_->Frame());
  EXPECT_EQ(system_.Boxes()[0].buttons, platform::BoxButtons::kYesNoCancel);
  EXPECT_TRUE(Open(d));

  d->saveWorks = 0;
  system_.ScriptAnswer(BoxAnswer::kYes);
  EXPECT_EQ(d->Close(), 0);
  EXPECT_TRUE(Open(d));

  d->saveWorks = 1;
  system_.ScriptAnswer(BoxAnswer::kYes);
  Take();
  EXPECT_EQ(d->Close(), 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"close C:\\x.dat", "save C:\\x.dat", "destroy C:\\x.dat"}));

  auto* e = new TestDocument(*app_, "");
  e->unsaved = true;
  system_.ScriptAnswer(BoxAnswer::kNo);
  EXPECT_EQ(e->Close(), 1);
  EXPECT_EQ(system_.Boxes().back().text, "\nSave Changes Before Close?");  // empty name: empty first line
  EXPECT_EQ(Closes(), (std::vector<std::string>{"close ", "destroy "}));
}

TEST_F(DocumentTest, OwnedDocumentsCloseFirstInnermostFirstAndACancelStopsEverything) {
  auto* parent = new TestDocument(*app_, "parent");
  auto* child = new TestDocument(*app_, "child", parent);
  auto* grandchild = new TestDocument(*app_, "grandchild", child);
  auto* sibling = new TestDocument(*app_, "sibling", parent);
  sibling->unsaved = true;
  Activate(parent);
  Take();
  system_.ScriptAnswer(BoxAnswer::kCancel);
  EXPECT_EQ(parent->Close(), 0);
  // The child's branch went, innermost first; the sibling's Cancel kept
  // it and the parent.
  EXPECT_EQ(Closes(), (std::vector<std::string>{"close grandchild", "destroy grandchild", "close child",
                                                "destroy child", "close sibling"}));
  EXPECT_TRUE(Open(parent));
  EXPECT_TRUE(Open(sibling));
  sibling->unsaved = false;
  EXPECT_EQ(parent->Close(), 1);
  EXPECT_FALSE(Open(parent));
  EXPECT_EQ(app_->Documents().FirstDocument(), nullptr);
  (void)grandchild;
  (void)child;
}

TEST_F(DocumentTest, CloseAllSparesKeepOpenDocumentsAndWhatTheyOwn) {
  auto* kept = new TestDocument(*app_, "kept");
  auto* keptChild = new TestDocument(*app_, "kept child", kept);
  auto* plain = new TestDocument(*app_, "plain");
  auto* markedChild = new TestDocument(*app_, "marked child", plain);
  Activate(kept);
  EXPECT_EQ(kept->ToggleKeepOpen(), 1);
  Activate(markedChild);
  EXPECT_EQ(markedChild->ToggleKeepOpen(), 1);
  system_.Inject(app_->Frame(), {EventKind::kCommand, command::kCloseAll});
  EXPECT_TRUE(Open(kept));
  EXPECT_TRUE(Open(keptChild));
  EXPECT_FALSE(Open(plain));
  EXPECT_TRUE(Open(markedChild));
  // The child outlived its owner: it is a document of its own now, and
  // quitting closes it with the rest.
  EXPECT_EQ(markedChild->Owner(), nullptr);
  EXPECT_TRUE(app_->CloseDocuments());
  EXPECT_EQ(app_->Documents().FirstDocument(), nullptr);
}

TEST_F(DocumentTest, CloseCommandAndCloseEventReachTheActiveDocumentButNotWhileBusy) {
  auto* a = new TestDocument(*app_, "a");
  auto* b = new TestDocument(*app_, "b");
  Activate(a);
  app_->BeginRun();
  system_.Inject(a->GetFrameWindow(), {EventKind::kClose});
  EXPECT_TRUE(Open(a));
  app_->EndRun();
  system_.Inject(a->GetFrameWindow(), {EventKind::kClose});
  EXPECT_FALSE(Open(a));
  Activate(b);
  const platform::WindowId w = b->GetFrameWindow();
  system_.Inject(app_->Frame(), {EventKind::kCommand, command::kClose});
  EXPECT_FALSE(Open(b));
  // The frame's window outlives the object until the loop runs; what it
  // hears meanwhile finds no document.
  EXPECT_TRUE(system_.IsWindow(w));
  EXPECT_EQ(DocumentWindowProc(app_->Documents(), w, {EventKind::kClose}), 0);
  Dispatch();
  EXPECT_FALSE(system_.IsWindow(w));
}

TEST_F(DocumentTest, EditMenuShowsUndoAndRedoLabelsAndKeepOpenCheck) {
  class Typing : public EUndoDocument {
   public:
    explicit Typing(WindowHost& host) : EWindow(host), EDocument(host), EUndoDocument(host) {}
    int UndoRecord(int kind, const void* data, int length) override {
      replayed.push_back(-kind);
      return 1;
    }
    int RedoRecord(int kind, const void* data, int length) override {
      replayed.push_back(kind);
      return 1;
    }
    std::vector<int> replayed;
  };
  auto* d = new Typing(*app_);
  Activate(d);
  const platform::WindowId frame = app_->Frame();
  auto item = [&](int id) { return system_.Get(frame).itemText.at(id); };
  auto enabled = [&](int id) {
    auto it = system_.Get(frame).disabled.find(id);
    return it == system_.Get(frame).disabled.end() || !it->second;
  };
  system_.Inject(frame, {EventKind::kInitMenu});
  EXPECT_EQ(item(command::kUndo), "Undo ");
  EXPECT_FALSE(enabled(command::kUndo));
  EXPECT_EQ(d->IsModified(), 0);

  d->BeginStep("Typing");
  const int ab = 0x4241;
  d->AddRecord(1, &ab, 2);
  d->AddRecord(2, &ab, 2);
  d->EndStep();
  EXPECT_EQ(d->IsModified(), 1);
  d->SetMenusStale();
  system_.Inject(frame, {EventKind::kInitMenu});
  EXPECT_EQ(item(command::kUndo), "Undo Typing\tCtrl+Z");
  EXPECT_TRUE(enabled(command::kUndo));
  EXPECT_EQ(item(command::kRedo), "Redo ");
  EXPECT_FALSE(enabled(command::kRedo));

  static_cast<EDocument*>(d)->Undo();  // what the Edit menu calls
  d->SetMenusStale();
  system_.Inject(frame, {EventKind::kInitMenu});
  EXPECT_EQ(item(command::kUndo), "Undo ");
  EXPECT_FALSE(enabled(command::kUndo));
  EXPECT_EQ(item(command::kRedo), "Redo Typing\tShift+Ctrl+Z");
  EXPECT_TRUE(enabled(command::kRedo));
  static_cast<EDocument*>(d)->Redo();
  EXPECT_EQ(d->replayed, (std::vector<int>{-2, -1, 1, 2}));

  EXPECT_FALSE(system_.Get(frame).checked.count(command::kKeepOpen) &&
               system_.Get(frame).checked.at(command::kKeepOpen));
  d->ToggleKeepOpen();  // marks the menus stale
  system_.Inject(frame, {EventKind::kInitMenu});
  EXPECT_TRUE(system_.Get(frame).checked.at(command::kKeepOpen));
}

TEST_F(DocumentTest, MenusAreNotRefreshedWhenFreshAndTheApplicationSaysNo) {
  auto* d = new TestDocument(*app_, "a");
  Activate(d);
  app_->canUpdateMenus = 0;
  EXPECT_TRUE(d->MenusStale());
  EXPECT_EQ(d->UpdateMenus(), 1);  // stale after activation
  EXPECT_EQ(d->UpdateMenus(), 0);  // fresh, and the application says no
  app_->canUpdateMenus = 1;
  EXPECT_EQ(d->UpdateMenus(), 1);
}

TEST_F(DocumentTest, ButtonSetIsMadeOnFirstActivationAndRefreshedByTheNoticeOfTheActiveOne) {
  auto* plain = new TestDocument(*app_, "plain");
  auto* rich = new TestDocument(*app_, "rich");
  rich->hasButtons = true;
  EXPECT_EQ(plain->ButtonSet(), nullptr);
  Activate(plain);
  ASSERT_NE(plain->ButtonSet(), nullptr);
  EXPECT_EQ(plain->ButtonSet()->buttons, nullptr);
  EXPECT_EQ(plain->contentRefreshes, 0);
  toolbar_.log.clear();
  Activate(rich);
  EXPECT_EQ(rich->contentRefreshes, 1);
  ASSERT_NE(rich->ButtonSet(), nullptr);
  EXPECT_EQ(rich->ButtonSet()->buttons, kButtons);
  // The old one lets its buttons go; the new one installs its set and
  // applies the pending full refresh at the notice after the activation.
  ASSERT_GE(toolbar_.log.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(toolbar_.log.begin(), toolbar_.log.begin() + 4),
            (std::vector<std::string>{"reset", "buttons 1", "buttons 1", "refresh 1"}));
  EXPECT_EQ(rich->ToolbarRefreshMode(), 0);
  // A document that is not active keeps its pending refresh.
  auto* idle = new TestDocument(*app_, "idle");
  EXPECT_EQ(idle->ToolbarRefreshMode(), 1);
  toolbar_.log.clear();
  app_->RefreshAfterCommand();
  EXPECT_TRUE(toolbar_.log.empty());
  EXPECT_EQ(idle->ToolbarRefreshMode(), 1);
  // A toolbar command goes to the active document.
  EXPECT_TRUE(app_->DoToolbarCommand(3));
}

TEST_F(DocumentTest, StatusTextShowsWhileActiveAndClearsWhenAnotherTakesOver) {
  auto* a = new TestDocument(*app_, "a");
  auto* b = new TestDocument(*app_, "b");
  a->SetStatusText("Line 3 Col 7");
  Activate(a);
  EXPECT_EQ(system_.Get(app_->Frame()).status, "Line 3 Col 7");
  Activate(b);
  EXPECT_EQ(system_.Get(app_->Frame()).status, "");
}

TEST_F(DocumentTest, MouseIsCapturedWhileTheButtonIsDownAndSmallMovesAreDropped) {
  auto* d = new TestDocument(*app_, "a");
  Activate(d);
  const platform::WindowId w = d->GetFrameWindow();
  auto mouse = [&](int action, int x, int y, int keys = 0) {
    WindowEvent e{EventKind::kMouse, action};
    e.x = x;
    e.y = y;
    e.keys = keys;
    system_.Inject(w, e);
  };
  Take();
  mouse(platform::kMouseMove, 50, 50);  // no capture: nothing
  mouse(platform::kMouseDown, 10, 10, platform::kMkLButton);
  EXPECT_EQ(system_.CaptureWindow(), w);
  mouse(platform::kMouseMove, 12, 8);  // within 2 pixels both ways
  mouse(platform::kMouseMove, 13, 10);
  system_.AdvanceClock(100);  // the held button repeats at the last position
  mouse(platform::kMouseUp, 13, 10);
  EXPECT_EQ(system_.CaptureWindow(), platform::kNoWindow);
  system_.AdvanceClock(300);  // the timer went with the capture
  mouse(platform::kMouseDoubleClick, 13, 10);
  EXPECT_EQ(Take(), (std::vector<std::string>{"mouse 1 1 10,10", "mouse 0 0 13,10", "mouse 0 1 13,10",
                                              "mouse 3 0 13,10", "mouse 2 0 13,10"}));
}

TEST_F(DocumentTest, WheelScrollsOneLineEitherWayAndInactiveClicksAreEaten) {
  auto* d = new TestDocument(*app_, "a");
  Activate(d);
  const platform::WindowId w = d->GetFrameWindow();
  Take();
  system_.Inject(w, {EventKind::kWheel, 360});
  system_.Inject(w, {EventKind::kWheel, -1});
  EXPECT_EQ(Take(), (std::vector<std::string>{"vscroll 0", "vscroll 1"}));

  for (int hit : {platform::kHitClient, platform::kHitHScroll, platform::kHitVScroll})
    EXPECT_EQ(system_.Inject(w, {EventKind::kMouseActivate, hit}), platform::kMouseActivateAndEat);
  EXPECT_EQ(system_.Inject(w, {EventKind::kMouseActivate, 2}), 0);  // the caption
  system_.Inject(w, {EventKind::kSetCursor});
  EXPECT_EQ(system_.Inject(w, {EventKind::kMouseActivate, platform::kHitClient}), 0);  // where the mouse already is
}

TEST_F(DocumentTest, CursorIsTheHourglassWhileBusy) {
  auto* d = new TestDocument(*app_, "a");
  const platform::WindowId w = d->GetFrameWindow();
  app_->BeginRun();
  system_.Inject(w, {EventKind::kSetCursor});
  EXPECT_EQ(system_.Cursor(), platform::CursorShape::kWait);
  EXPECT_EQ(CursorShapeKind(), 1);
  app_->PauseWord().store(1);  // a dialog is up: not busy
  system_.Inject(w, {EventKind::kSetCursor});
  EXPECT_EQ(system_.Cursor(), platform::CursorShape::kArrow);
  EXPECT_EQ(CursorShapeKind(), 0);
  app_->PauseWord().store(0);
  app_->EndRun();
}

TEST_F(DocumentTest, UserMessageIsPostedAndContextMenuPointReachesTheDocument) {
  auto* d = new TestDocument(*app_, "a");
  Activate(d);
  Take();
  d->PostUserMessage();
  EXPECT_TRUE(Take().empty());
  Dispatch();
  EXPECT_EQ(Take(), (std::vector<std::string>{"user a"}));
  d->PostUserMessage();
  d->Close();
  Dispatch();  // the window went: the post is dropped
  EXPECT_EQ(Take(), (std::vector<std::string>{"close a", "destroy a"}));

  auto* e = new TestDocument(*app_, "b");
  WindowEvent menu{EventKind::kContextMenu};
  menu.x = 30;
  menu.y = 40;
  system_.Inject(e->GetFrameWindow(), menu);
  EXPECT_EQ(Take(), (std::vector<std::string>{"context 30,40"}));
}

TEST_F(DocumentTest, PlaceInRectLeavesAOnePixelMarginAndInchesUseThePixelsPerInch) {
  auto* d = new TestDocument(*app_, "a");
  const platform::WindowId w = d->GetFrameWindow();
  d->PlaceInRect(0, 0, 500, 300);
  EXPECT_EQ(system_.FrameRect(w), (Rect{1, 1, 498, 298}));
  EXPECT_EQ(system_.Get(w).showMode, platform::ShowMode::kShowNoActivate);
  const int ppi = system_.PixelsPerInch();
  d->SizeClientInInches(2.5, 1.26);
  EXPECT_EQ(system_.ClientRect(w).width, static_cast<int>(2.5 * ppi));
  EXPECT_EQ(system_.ClientRect(w).height, static_cast<int>(1.26 * ppi));
  EXPECT_EQ(system_.FrameRect(w).x, 1);  // not moved
}

TEST_F(DocumentTest, WheelBarCodesAndKeysScrollTheDocumentAndPaintOnlyWhatMoved) {
  auto* d = new RowDocument(*app_, 100, 16);
  Activate(d);
  const platform::WindowId w = d->GetFrameWindow();
  system_.PaintPending(w);
  system_.Resize(w, 200, 160);  // ten rows of 16 pixels
  system_.PaintPending(w);
  const std::string id = std::to_string(w);
  EXPECT_EQ(system_.Calls().back(), "Paint " + id + " 0,0,200,160");
  EXPECT_EQ(system_.Get(w).bars[1], (platform::ScrollBarState{0, 99, 10, 0, true}));

  // One line down by the wheel: the picture moves up a row, the bottom
  // strip is painted, and only its ten cells (the focus row is out of
  // view, so its box adds nothing).
  d->VViewScroll::SetFocusItem(99, EFocusObject::kFocusNoScroll);
  d->RedrawFocusBox(1);
  system_.PaintPending(w);
  d->cells = 0;
  system_.ClearCalls();
  system_.Inject(w, {EventKind::kWheel, -120});
  EXPECT_EQ(system_.Get(w).bars[1].position, 1);
  const auto& calls = system_.Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Scroll " + id + " 0,0,200,160 0,-16"), calls.end());
  system_.PaintPending(w);
  EXPECT_EQ(system_.Calls().back(), "Paint " + id + " 0,144,200,16");
  EXPECT_EQ(d->cells, 10);

  // A thumb jump repaints the whole view.
  d->cells = 0;
  system_.Inject(w, {EventKind::kVScroll, platform::kSbThumbTrack, 50});
  EXPECT_EQ(d->VViewScroll::Position(), 50);
  system_.PaintPending(w);
  EXPECT_EQ(d->cells, 100);

  // Page Down from the focus on the third visible row keeps it there.
  d->VViewScroll::SetFocusItem(52, EFocusObject::kFocusNoScroll);
  system_.Inject(w, {EventKind::kKeyDown, platform::kVkNext});
  EXPECT_EQ(d->VViewScroll::Focus(), 62);
  EXPECT_EQ(d->VViewScroll::Position(), 60);
  EXPECT_EQ(system_.Get(w).bars[1].position, 60);
  // The bar's own codes: to the end, a line back.
  system_.Inject(w, {EventKind::kVScroll, platform::kSbBottom});
  system_.Inject(w, {EventKind::kVScroll, platform::kSbLineUp});
  EXPECT_EQ(d->VViewScroll::Position(), 89);
}

TEST_F(DocumentTest, AClickOnAnInactiveFrameRunsItsActivationOnce) {
  auto* a = new TestDocument(*app_, "a");
  auto* b = new TestDocument(*app_, "b");
  Activate(a);
  Take();
  // What the window system sends when b's frame is clicked.
  system_.Inject(b->GetFrameWindow(), {EventKind::kActivate, 1});
  EXPECT_EQ(app_->Documents().GetActiveDocument(), b);
  EXPECT_EQ(Take(), (std::vector<std::string>{"deactivate a", "activate b"}));
}

TEST_F(DocumentTest, AnOwnerThatWouldMakeAChainReachTheDocumentItselfIsRefused) {
  auto* a = new TestDocument(*app_, "a");
  auto* b = new TestDocument(*app_, "b", a);
  auto* c = new TestDocument(*app_, "c", b);
  a->SetOwner(a);
  EXPECT_EQ(a->Owner(), nullptr);
  a->SetOwner(c);  // c is owned by b, b by a
  EXPECT_EQ(a->Owner(), nullptr);
  b->SetOwner(c);
  EXPECT_EQ(b->Owner(), a);  // kept as it was
  c->SetOwner(a);            // no loop: taken
  EXPECT_EQ(c->Owner(), a);
  // Closing all still reaches every window, owned ones first.
  EXPECT_TRUE(app_->CloseDocuments());
  EXPECT_EQ(app_->Documents().FirstDocument(), nullptr);
  EXPECT_EQ(Closes(), (std::vector<std::string>{"close b", "destroy b", "close c", "destroy c", "close a",
                                                "destroy a"}));
}

constexpr int kListenerNotice = 77;

TEST_F(DocumentTest, ANoticeReachesEveryDocumentStillOpenWhenAHandlerClosesAnother) {
  class Listener : public TestDocument {
   public:
    Listener(WindowHost& host, std::string name) : EWindow(host), TestDocument(host, std::move(name)) {}
    void OnAppNotify(int code, int argument) override {
      EDocument::OnAppNotify(code, argument);
      if (code != kListenerNotice) return;
      Note("notice " + name_);
      if (EDocument* v = victim) {
        victim = nullptr;
        v->Close();
      }
    }
    EDocument* victim = nullptr;
  };
  auto* a = new Listener(*app_, "a");
  auto* b = new Listener(*app_, "b");
  auto* c = new Listener(*app_, "c");
  a->victim = b;
  Take();
  app_->Documents().Broadcast(kListenerNotice, 0);
  std::vector<std::string> seen;
  for (const std::string& line : Take())
    if (line.rfind("notice", 0) == 0 || line.rfind("destroy", 0) == 0) seen.push_back(line);
  EXPECT_EQ(seen, (std::vector<std::string>{"notice a", "destroy b", "notice c"}));
  (void)c;
}

TEST_F(DocumentTest, AHandlerThatClosesItsOwnWindowEndsTheEvent) {
  class Closer : public TestDocument {
   public:
    explicit Closer(WindowHost& host) : EWindow(host), TestDocument(host, "closer") {}
    int OnMouse(int action, int keys, int x, int y) override { return Close(); }
    int OnKey(int message, int key, int isKeyDown) override { return Close(); }
    void OnHScroll(int code, int position) override { Close(); }
    void OnVScroll(int code, int position) override { Close(); }
  };
  WindowEvent click{EventKind::kMouse, platform::kMouseDown};
  click.keys = platform::kMkLButton;
  const WindowEvent events[] = {
      {EventKind::kKeyDown, platform::kVkEscape}, {EventKind::kChar, 27}, click,
      {EventKind::kHScroll, platform::kSbLineDown}, {EventKind::kVScroll, platform::kSbLineDown},
      {EventKind::kWheel, -120},
  };
  for (const WindowEvent& event : events) {
    auto* d = new Closer(*app_);
    Activate(d);
    d->SetFocusState(1);  // a focus box redraw pending after the event
    system_.Inject(d->GetFrameWindow(), event);
    EXPECT_FALSE(Open(d)) << static_cast<int>(event.kind);
    system_.ReleaseCapture();
    Dispatch();
  }
}

constexpr int kRows = 100, kRowHeight = 16, kWidth = 280;

TEST_F(DocumentTest, ABarThatMakesTheOtherOneAppearLaysOutForTheAreaLeftByBoth) {
  // Rows of 16 pixels a little narrower than the client without bars: the
  // vertical bar that the rows need makes them too wide, so the nested
  // layout shows the horizontal bar too, and the page is what fits above it.
  class WideAndTall : public EDocument {
   public:
    explicit WideAndTall(WindowHost& host) : EWindow(host), EDocument(host) {
      VViewScroll::SetPixelsPerUnit(kRowHeight);
      VViewScroll::SetFirst(0);
      VViewScroll::SetEnd(kRows - 1);
    }
    void OnResize() override {
      const ZoneRect r = GetZoneRect();
      VViewScroll::SetViewRect(r.top, r.left, r.bottom, r.right);
      VViewScroll::SetPageSize(std::max(1, (r.bottom - r.top) / kRowHeight));
      if (!laysOut) return;
      platform::WindowSystem* system = FrameRef().system;
      if (r.bottom - r.top < kRows * kRowHeight)
        system->ShowScrollBar(GetFrameWindow(), platform::ScrollBar::kVertical, true);
      if (r.right - r.left < kWidth) system->ShowScrollBar(GetFrameWindow(), platform::ScrollBar::kHorizontal, true);
    }
    void OnVScroll(int code, int position) override { VViewScroll::OnScrollCode(code, position); }
    bool laysOut = false;
  };
  auto* d = new WideAndTall(*app_);
  Activate(d);
  const platform::WindowId w = d->GetFrameWindow();
  system_.ShowScrollBar(w, platform::ScrollBar::kVertical, false);
  system_.ShowScrollBar(w, platform::ScrollBar::kHorizontal, false);
  d->laysOut = true;
  // Client 292 by 210 without bars, 276 by 194 with both.
  system_.MoveWindow(w, {0, 0, 300, 240}, true);
  EXPECT_TRUE(system_.Get(w).barShown[0]);
  EXPECT_TRUE(system_.Get(w).barShown[1]);
  const Rect client = system_.ClientRect(w);
  ASSERT_EQ(client.height, 194);
  EXPECT_EQ(d->VViewScroll::PageSize(), 194 / 16);
  system_.Inject(w, {EventKind::kVScroll, platform::kSbBottom});
  // The last row lies wholly within the client area.
  const int shownRows = kRows - d->VViewScroll::Position();
  EXPECT_LE(shownRows * kRowHeight, client.height);
}

TEST_F(DocumentTest, AScrollThatKeepsTheFocusItemMovesItsBoxWithThePicture) {
  auto* d = new RowDocument(*app_, 100, 16);
  Activate(d);
  const platform::WindowId w = d->GetFrameWindow();
  system_.Resize(w, 200, 160);  // ten rows
  d->VViewScroll::SetFocusItem(0, EFocusObject::kFocusNoScroll);
  d->RedrawFocusBox(1);
  system_.Inject(w, {EventKind::kVScroll, platform::kSbThumbTrack, 50});
  EXPECT_FALSE(d->FocusBoxShown());  // the first row is out of view
  system_.PaintPending(w);
  // Home with the focus already on the first row: only the view moves,
  // and the box is where the row is now.
  system_.Inject(w, {EventKind::kKeyDown, platform::kVkHome});
  EXPECT_EQ(d->VViewScroll::Focus(), 0);
  EXPECT_EQ(d->VViewScroll::Position(), 0);
  EXPECT_TRUE(d->FocusBoxShown());
  EXPECT_EQ(d->FocusBox(), (ZoneRect{0, 0, 16, 200}));
}

// Logs each operation the menu commands reach.
class RoutedDocument : public TestDocument {
 public:
  explicit RoutedDocument(WindowHost& host) : EWindow(host), TestDocument(host, "routed") {}
  int Save() override { return Log("Save"); }
  int SaveAs() override { return Log("SaveAs"); }
  int Export() override { return Log("Export"); }
  int Merge() override { return Log("Merge"); }
  void Print() override { Log("Print"); }
  void ShowProperties() override { Log("ShowProperties"); }
  void Undo() override { Log("Undo"); }
  void Redo() override { Log("Redo"); }
  void Cut() override { Log("Cut"); }
  void Copy() override { Log("Copy"); }
  void CopySpecial() override { Log("CopySpecial"); }
  void Paste() override { Log("Paste"); }
  void Delete() override { Log("Delete"); }
  void SelectAll() override { Log("SelectAll"); }
  void Find() override { Log("Find"); }
  void FindNext() override { Log("FindNext"); }
  void Replace() override { Log("Replace"); }
  void EditItem() override { Log("EditItem"); }
  int ChangeLayout() override { return Log("ChangeLayout"); }
  void EditValueCommand(int id) override { Log("EditValueCommand " + std::to_string(id)); }
  int GetHelpTopic(int* context, const char** topic) override {
    *topic = "regress#options";
    return 1;
  }

 private:
  int Log(const std::string& line) {
    Note(line);
    return 1;
  }
};

TEST_F(DocumentTest, MenuCommandsReachTheActiveDocumentAndDoNothingWithoutOne) {
  const std::pair<int, const char*> rows[] = {
      {command::kSave, "Save"},
      {command::kSaveAs, "SaveAs"},
      {command::kExport, "Export"},
      {command::kMerge, "Merge"},
      {command::kPrint, "Print"},
      {command::kProperties, "ShowProperties"},
      {command::kUndo, "Undo"},
      {command::kRedo, "Redo"},
      {command::kCut, "Cut"},
      {command::kCopy, "Copy"},
      {command::kCopySpecial, "CopySpecial"},
      {command::kPaste, "Paste"},
      {command::kDelete, "Delete"},
      {command::kSelectAll, "SelectAll"},
      {command::kFind, "Find"},
      {command::kFindNext, "FindNext"},
      {command::kReplace, "Replace"},
      {command::kEditItem, "EditItem"},
      {command::kChangeLayout, "ChangeLayout"},
      {command::kInsertValue, "EditValueCommand 11001"},
      {command::kMissingValue, "EditValueCommand 11003"},
  };
  auto* d = new RoutedDocument(*app_);  // registered, not yet active
  ASSERT_EQ(app_->Documents().GetActiveDocument(), nullptr);
  Take();
  for (const auto& [id, operation] : rows) EXPECT_EQ(app_->DoCommand(id), 1) << id;
  EXPECT_TRUE(Take().empty());
  Activate(d);
  Take();
  for (const auto& [id, operation] : rows) {
    EXPECT_EQ(app_->DoCommand(id), 1) << id;
    EXPECT_EQ(Take(), (std::vector<std::string>{operation})) << id;
  }
  for (int id : {command::kSpareWindowCommand1, command::kSpareWindowCommand2})
    EXPECT_EQ(app_->DoCommand(id), 1) << id;
  EXPECT_EQ(app_->DoCommand(10099), 0);

  // The window commands, on a kind that keeps the defaults.
  auto* plain = new TestDocument(*app_, "plain");
  Activate(plain);
  const platform::WindowId w = plain->GetFrameWindow();
  EXPECT_EQ(app_->DoCommand(command::kMaximize), 1);
  Dispatch();
  EXPECT_EQ(system_.Get(w).showMode, platform::ShowMode::kMaximize);
  EXPECT_EQ(app_->DoCommand(command::kMinimize), 1);
  Dispatch();
  EXPECT_EQ(system_.Get(w).showMode, platform::ShowMode::kMinimize);
  EXPECT_EQ(plain->KeepOpen(), 0);
  system_.Inject(app_->Frame(), {EventKind::kCommand, command::kKeepOpen});
  EXPECT_EQ(plain->KeepOpen(), 1);
  system_.Inject(app_->Frame(), {EventKind::kInitMenu});
  EXPECT_TRUE(system_.Get(app_->Frame()).checked.at(command::kKeepOpen));
  system_.Inject(app_->Frame(), {EventKind::kCommand, command::kKeepOpen});
  EXPECT_EQ(plain->KeepOpen(), 0);
  system_.Inject(app_->Frame(), {EventKind::kInitMenu});
  EXPECT_FALSE(system_.Get(app_->Frame()).checked.at(command::kKeepOpen));
}

TEST_F(DocumentTest, APreCommandThatTakesAnIdKeepsItFromTheDocument) {
  auto* d = new RoutedDocument(*app_);
  Activate(d);
  Take();
  app_->takenCommand = command::kUndo;
  EXPECT_EQ(app_->DoCommand(command::kUndo), 1);
  EXPECT_EQ(app_->DoCommand(command::kRedo), 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Redo"}));
}

TEST_F(DocumentTest, F1OpensTheActiveDocumentsPageOrTheIndexWithoutOne) {
  int f1 = 0;
  for (const platform::Accelerator& a : system_.Get(app_->Frame()).accelerators)
    if (a.keys == "F1") f1 = a.commandId;
  ASSERT_NE(f1, 0);
  // The test program's folder has no help pages: the alert names the page
  // that was looked for.
  system_.ScriptAnswer(BoxAnswer::kOk);
  system_.Inject(app_->Frame(), {EventKind::kCommand, f1});
  ASSERT_EQ(system_.Boxes().size(), 1u);
  EXPECT_EQ(system_.Boxes().back().text, "The help page index.html is not installed");
  auto* d = new RoutedDocument(*app_);
  Activate(d);
  system_.ScriptAnswer(BoxAnswer::kOk);
  system_.Inject(app_->Frame(), {EventKind::kCommand, f1});
  ASSERT_EQ(system_.Boxes().size(), 2u);
  EXPECT_EQ(system_.Boxes().back().text, "The help page regress.html is not installed");
  // A kind without a topic: the index.
  auto* plain = new TestDocument(*app_, "plain");
  Activate(plain);
  system_.ScriptAnswer(BoxAnswer::kOk);
  system_.Inject(app_->Frame(), {EventKind::kCommand, f1});
  ASSERT_EQ(system_.Boxes().size(), 3u);
  EXPECT_EQ(system_.Boxes().back().text, "The help page index.html is not installed");
}

TEST_F(DocumentTest, CtrlZThroughTheFrameUndoesTheStepAndGreysTheUndoItem) {
  class Typing : public EUndoDocument {
   public:
    explicit Typing(WindowHost& host) : EWindow(host), EDocument(host), EUndoDocument(host) {}
    int UndoRecord(int kind, const void* data, int length) override {
      replayed.push_back(-kind);
      return 1;
    }
    int RedoRecord(int kind, const void* data, int length) override { return 1; }
    std::vector<int> replayed;
  };
  const platform::WindowId frame = app_->Frame();
  int ctrlZ = 0;
  for (const platform::Accelerator& a : system_.Get(frame).accelerators)
    if (a.keys == "Ctrl+Z") ctrlZ = a.commandId;
  ASSERT_NE(ctrlZ, 0);
  auto* d = new Typing(*app_);
  Activate(d);
  d->BeginStep("Typing");
  const int ab = 0x4241;
  d->AddRecord(1, &ab, 2);
  d->EndStep();
  system_.Inject(frame, {EventKind::kInitMenu});
  EXPECT_EQ(system_.Get(frame).itemText.at(command::kUndo), "Undo Typing\tCtrl+Z");
  system_.Inject(frame, {EventKind::kCommand, ctrlZ});
  EXPECT_EQ(d->replayed, (std::vector<int>{-1}));
  system_.Inject(frame, {EventKind::kInitMenu});
  EXPECT_EQ(system_.Get(frame).itemText.at(command::kUndo), "Undo ");
  EXPECT_TRUE(system_.Get(frame).disabled.at(command::kUndo));
}

}  // namespace
