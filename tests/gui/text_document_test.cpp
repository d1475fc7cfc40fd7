/*
 * Drives text windows on a recording back end, from their public calls down to the control that
 * holds the text. A test fills a window through the fixture, calls the window or types into its
 * control, and then reads back the text, the undo label, the caret or the file on disk. File
 * choices, box answers and file faults are set up beforehand, because the call under test uses
 * them while it runs. The clock, the window settings and the fault plan are shared by the whole
 * process, so the fixture puts them back after each test.
 */
#include "gui/text/text_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/io/durable_file.h"
#include "core/messages/message_file.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/document_manager.h"
#include "graphics/printing/base_printer.h"
#include "gui/text/editable_text.h"
#include "gui/framework/toolbar.h"
#include "gui/window_dialogs/properties_dialog.h"
#include "platform/gui_calls.h"
#include "platform/key_codes.h"
#include "platform/recording_dialogs.h"
#include "platform/recording_editing_control.h"
#include "platform/recording_window_system.h"
#include "tests/support/alert_capture.h"
#include "tests/support/frame_host.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::RecordingEditingControl;

// Seconds on the clock the tests control. They add to it and do not set it back between tests, so
// a test may rely on differences but not on the value itself.
std::int64_t textWindowNow = 1000;
std::int64_t TextWindowClock() { return textWindowNow; }

// Owns the back end, the frame and a temporary folder, and keeps track of the windows a test
// makes. The restoring work is in the destructor so that it also happens when an ASSERT leaves a
// test early.
class TextWindowTest : public ::testing::Test {
 protected:
  TextWindowTest() { SetTextClock(TextWindowClock); }
  ~TextWindowTest() override {
    // Windows still open close without asking.
    for (ETextDocument* w : windows_)
      if (host_.Documents().IsRegistered(w)) w->SetTextFlag(0);
    // A setting or planned fault left behind would change the outcome of tests that run later in
    // the same process.
    SetTextClock(nullptr);
    SharedTextWindowSettings() = TextWindowSettings();
    FileFaults() = FileFaultPlan();
  }

  // A window holding the text as if loaded: saved, no history.
  ETextDocument* Window(const std::string& text = "") {
    ETextDocument* window = Empty();
    Control(window).InsertText(0, text);
    // Cleared after the insertion, since inserting is itself a change. From here CanUndo() is
    // false until the test edits something.
    window->SetTextFlag(0);
    return window;
  }
  ETextDocument* Empty() { return Keep(new ETextDocument(host_)); }
  // Being a template, it hands back the window's own type, so a test can reach members of a
  // derived class. The recorded pointers don't own the windows: a test may delete one, which is
  // why the destructor asks whether each is still registered.
  template <class T>
  T* Keep(T* window) {
    windows_.push_back(window);
    return window;
  }
  // The unchecked cast holds because the windows are made on the recording window system, whose
  // editing controls are of this type.
  static RecordingEditingControl& Control(ETextDocument* window) {
    return *static_cast<RecordingEditingControl*>(window->Control());
  }
  static std::string UndoLabel(ETextDocument* window) {
    std::string label;
    window->GetUndoLabel(label);
    return label;
  }
  // Queues one answer for one file dialog. Call it before each Open, Merge or Save As that will
  // ask for a file.
  void ScriptFile(const std::string& path) {
    platform::FileDialogAnswer answer;
    answer.cancelled = false;
    answer.paths = {path};
    system_.Dialogs().Script(answer);
  }

  // Declared before the frame that is built on it, so it is also destroyed after the frame.
  platform::RecordingWindowSystem system_;
  testsupport::FrameHost host_{system_, "Frame"};
  testsupport::TempDir folder_;
  std::vector<ETextDocument*> windows_;
};

// ---- Lines and positions.

TEST_F(TextWindowTest, ReadLineDropsTheLineEndAndTrailingBlanksAndCutsAtTheMaximum) {
  // Long enough to show a cut at a fixed line buffer, should one come in.
  const std::string longLine(5000, 'w');
  ETextDocument* w = Window("ab  \t\r\nabcdef\n\n" + longLine + "\nlast");
  // A maximum of 0 means no limit. With 3, "abcdef" is read as "abc".
  struct Case {
    int line;
    TextPosition maximum;
    std::string expected;
  } cases[] = {{0, 0, "ab"}, {1, 3, "abc"}, {1, 0, "abcdef"}, {2, 0, ""}, {3, 0, longLine}, {4, 255, "last"}};
  std::string out;
  for (const Case& c : cases) {
    const TextPosition start = Control(w).PositionFromLine(c.line);
    const TextPosition next = w->ReadLine(start, out, c.maximum, 0);
    EXPECT_EQ(out, c.expected) << "line " << c.line;
    EXPECT_EQ(next, c.line == 4 ? w->TextLength() + 1 : Control(w).PositionFromLine(c.line + 1)) << "line " << c.line;
  }
  // From a position: the rest of the line.
  w->ReadLine(Control(w).PositionFromLine(1) + 2, out, 0, 1);
  EXPECT_EQ(out, "cdef");
  // The position after the last character still belongs to the last line.
  EXPECT_EQ(w->LineStartOf(w->TextLength()), Control(w).PositionFromLine(4));
  EXPECT_EQ(w->NextLineStart(w->TextLength()), w->TextLength() + 1);
  EXPECT_EQ(w->PositionAfterLine(4), w->TextLength() + 1);
  // Counts "ab", two blanks and a tab. ReadLine drops those trailing blanks; the length keeps
  // them.
  EXPECT_EQ(w->LineLengthAt(0), 5);  // without CR LF
  EXPECT_EQ(w->ColumnOfPosition(Control(w).PositionFromLine(1) + 4), 4);
  // The position of the "f" itself, not the one after it: 7 + 5 = 12.
  EXPECT_EQ(w->LastCharOfLine(Control(w).PositionFromLine(1)), Control(w).PositionFromLine(1) + 5);
}

TEST_F(TextWindowTest, AdvanceToNextLineMovesDownOrAppendsOneLineEndAsATypingStep) {
  ETextDocument* w = Window("one\ntwo");
  // Position 1 is inside "one", so the caret goes to 4, the start of "two", and the text stays as
  // it is.
  w->AdvanceToNextLine(1, 0);
  EXPECT_EQ(w->CaretPosition(), 4);
  w->AdvanceToNextLine(4, 1);  // at column 0 and asked to stay
  EXPECT_EQ(w->CaretPosition(), 4);
  EXPECT_FALSE(w->CanUndo());

  // Position 5 is in the last line, so there is no line to move to. One line end is appended, the
  // text grows from 7 to 8 characters and the caret lands after it.
  w->AdvanceToNextLine(5, 0);
  EXPECT_EQ(Control(w).Text(), "one\ntwo\n");
  EXPECT_EQ(w->CaretPosition(), 8);
  EXPECT_EQ(UndoLabel(w), "Typing");
  w->Undo();
  EXPECT_EQ(Control(w).Text(), "one\ntwo");
  EXPECT_FALSE(w->CanUndo());
}

// ---- Undo steps and typing.

TEST_F(TextWindowTest, TypingIsOneStepUntilASelectionAndEachStepUndoesOneControlAction) {
  ETextDocument* w = Window("x");
  w->SetCaret(1);
  Control(w).Type("abc");
  // Return continues the typing group instead of starting a step of its own.
  Control(w).Press(platform::kVkReturn);
  Control(w).Type("d");
  EXPECT_EQ(Control(w).Text(), "xabc\nd");
  EXPECT_EQ(UndoLabel(w), "Typing");
  w->SetSelection(0, 1);  // a selection ends the group
  // A depth of 0 means that no group is left open in the control; an open one would take in the
  // "z" typed next.
  EXPECT_EQ(Control(w).UndoActionDepth(), 0);
  w->SetCaret(0);
  Control(w).Type("z");
  EXPECT_EQ(Control(w).Text(), "zxabc\nd");
  // The first undo takes back "z" alone, the second everything typed before the selection, line
  // end included.
  w->Undo();
  EXPECT_EQ(Control(w).Text(), "xabc\nd");
  w->Undo();
  EXPECT_EQ(Control(w).Text(), "x");
  EXPECT_FALSE(w->CanUndo());
  w->Redo();
  EXPECT_EQ(Control(w).Text(), "xabc\nd");
  // Redo must leave no group open either, or later typing would join the restored step.
  EXPECT_EQ(Control(w).UndoActionDepth(), 0);
}

TEST_F(TextWindowTest, ArrowKeysDoNotOpenAStepAndOnEditKeyCanSwallowEnter) {
  class EnterRuns : public ETextDocument {
   public:
    // EWindow and EDocument are virtual bases, so the most derived class has to construct them
    // itself.
    explicit EnterRuns(WindowHost& host) : EWindow(host), EDocument(host), ETextDocument(host) {}
    // A nonzero result swallows the key. The incremented count serves as that result, 1 for the
    // first Return pressed; other keys and key releases give 0 and go on to the control.
    int OnEditKey(int key, int isKeyDown) override { return isKeyDown && key == platform::kVkReturn ? ++enters : 0; }
    int enters = 0;
  };
  auto* w = Keep(new EnterRuns(host_));
  Control(w).Press(platform::kVkLeft);
  EXPECT_FALSE(w->CanUndo());
  Control(w).Press(platform::kVkReturn);
  EXPECT_EQ(w->enters, 1);
  EXPECT_EQ(Control(w).Text(), "");
  EXPECT_FALSE(w->CanUndo());
}

// Keys that change no text (Escape's character, Backspace with nothing
// before the caret, Delete with nothing after it) open no typing step:
// nothing to undo, the window unchanged.
TEST_F(TextWindowTest, KeysThatChangeNoTextOpenNoStepAndMarkNothingChanged) {
  ETextDocument* w = Empty();
  EXPECT_EQ(w->OnControlKey(27, 0), 0);
  Control(w).Press(platform::kVkBack);
  Control(w).Press(platform::kVkDelete);
  EXPECT_FALSE(w->CanUndo());
  EXPECT_FALSE(w->IsModified());
  // A character that does change the text opens the step as usual, so the keys before it left
  // nothing blocked.
  Control(w).Type("a");
  EXPECT_EQ(UndoLabel(w), "Typing");
  EXPECT_TRUE(w->IsModified());
}

TEST_F(TextWindowTest, CutDeleteAndPasteAreNamedStepsThroughTheClipboard) {
  ETextDocument* w = Window("hello world");
  // Takes the blank after "hello" too, which is why the pasted text ends in one.
  w->SetSelection(0, 6);
  w->Cut();
  EXPECT_EQ(Control(w).Text(), "world");
  EXPECT_EQ(UndoLabel(w), "Cut");
  EXPECT_TRUE(w->CanPaste());
  w->SetCaret(5);
  w->Paste();
  EXPECT_EQ(Control(w).Text(), "worldhello ");
  EXPECT_EQ(UndoLabel(w), "Paste");
  w->SetSelection(0, 1);
  w->Delete();
  EXPECT_EQ(Control(w).Text(), "orldhello ");
  EXPECT_EQ(UndoLabel(w), "Delete");
  // One undo each for Delete, Paste and Cut, in that order.
  w->Undo();
  w->Undo();
  w->Undo();
  EXPECT_EQ(Control(w).Text(), "hello world");
}

// ---- Output.

TEST_F(TextWindowTest, OutputWithinThreeSecondsWaitsForTheNextLateWriteOrAFlush) {
  ETextDocument* w = Window("run\n");
  BeginOutputStep(*w, 0);
  w->WriteOutput("a\n");
  textWindowNow += 2;
  w->WriteOutput("b\n");
  EXPECT_EQ(Control(w).Text(), "run\n");  // both held
  textWindowNow += 2;                     // 4 s after the step began
  // The late write puts in what was already waiting and then holds its own text, so "c" is still
  // missing from the control below.
  w->WriteOutput("c\n");
  EXPECT_EQ(Control(w).Text(), "run\na\nb\n");
  w->FlushOutput(0);
  EXPECT_EQ(Control(w).Text(), "run\na\nb\nc\n");
  // With 0 a flush writes the held text and leaves the step open; with 1 it also closes the step.
  // All three writes therefore go back with a single undo.
  w->FlushOutput(1);
  EXPECT_EQ(UndoLabel(w), "Output");
  w->Undo();
  EXPECT_EQ(Control(w).Text(), "run\n");
}

TEST_F(TextWindowTest, AFullBufferIsWrittenBeforeMoreAndALongTextGoesInWhole) {
  ETextDocument* w = Window();
  BeginOutputStep(*w, 0);
  // 4990 characters still fit the buffer and wait there. The next 20 would not fit beside them, so
  // the held ones go in first and the 20 wait in their place.
  w->WriteOutput(std::string(4990, 'x'));
  EXPECT_EQ(w->TextLength(), 0);
  w->WriteOutput(std::string(20, 'y'));
  EXPECT_EQ(w->TextLength(), 4990);
  // The 20 waiting characters go in ahead of the long text, which keeps the order of output.
  // Nothing is left to hold, so the closing flush adds nothing.
  w->WriteOutput(std::string(6000, 'z'));  // longer than the buffer
  EXPECT_EQ(w->TextLength(), 4990 + 20 + 6000);
  w->FlushOutput(1);
  EXPECT_EQ(w->TextLength(), 4990 + 20 + 6000);
}

TEST_F(TextWindowTest, AStepWithoutOutputIsDroppedAndUndoRevertsTheStepBefore) {
  ETextDocument* w = Window();
  Control(w).Type("z");
  BeginOutputStep(*w, 0);
  // Closing a step that got no output removes it, so the label and the next undo refer to the
  // typing before it.
  w->FlushOutput(1);
  EXPECT_EQ(UndoLabel(w), "Typing");
  w->Undo();
  EXPECT_EQ(Control(w).Text(), "");
  EXPECT_FALSE(w->CanUndo());

  // Output flushed without closing belongs to the step all the same.
  ETextDocument* v = Window("k");
  BeginOutputStep(*v, 0);
  textWindowNow += 10;
  v->WriteOutput("out");
  v->FlushOutput(0);
  // Nothing is held any more at this point. Whether a step is empty has to be judged by all it has
  // written; going by this last flush alone would drop the step and lose its undo.
  v->FlushOutput(1);
  EXPECT_EQ(UndoLabel(v), "Output");
  v->Undo();
  EXPECT_EQ(Control(v).Text(), "k");
}

TEST_F(TextWindowTest, WithoutBufferingOutputGoesInAtOnceBelowTheExecutedBlock) {
  SharedTextWindowSettings().bufferOutput = 0;
  ETextDocument* w = Window("a\nb\nc");
  // Position 3 is the end of "b" and still in its line, so the block is the first two lines and
  // output belongs at 4, before "c".
  w->SetSelection(0, 3);  // lines a and part of b run here
  // The second argument 1 moves the caret below the selected lines before any output arrives.
  BeginOutputStep(*w, 1);
  EXPECT_EQ(w->CaretPosition(), 4);
  w->WriteOutput("out\n");
  EXPECT_EQ(Control(w).Text(), "a\nb\nout\nc");
  w->FlushOutput(1);
  EXPECT_EQ(UndoLabel(w), "Output");
}

TEST_F(TextWindowTest, OutputFromTheInterpretersThreadGoesInOnTheGuiThread) {
  SharedTextWindowSettings().bufferOutput = 0;
  ETextDocument* w = Window("run\n");
  BeginOutputStep(*w, 0);
  // Written by one thread and read by the other, hence atomic.
  std::atomic<bool> done{false};
  std::thread interpreter([&] {
    w->WriteOutput("one\n");
    w->WriteOutput("two\n");
    w->FlushOutput(1);
    // Set before the notice: the waiting thread tests it when woken, and a notice sent first could
    // find it still false.
    done = true;
    platform::GuiCalls::Instance().Notify();
  });
  // Serves the other thread's calls on this one. Joining before this would block the thread that
  // has to carry those calls out.
  platform::GuiCalls::Instance().ServeUntil([&] { return done.load(); });
  interpreter.join();
  EXPECT_EQ(Control(w).Text(), "run\none\ntwo\n");
  EXPECT_EQ(Control(w).LastChangeThread(), std::this_thread::get_id());
  EXPECT_EQ(UndoLabel(w), "Output");
}

// ---- Markers, braces, status.

TEST_F(TextWindowTest, TheMarkerIsFoundFromTheSelectionDownwardsThenUpwards) {
  ETextDocument* w = Window("l0\nl1\nl2\nl3\n");
  // No marker is set yet.
  EXPECT_EQ(w->GotoMarker(), -1);
  w->SetCaret(7);  // line 2
  w->SetMarker();
  w->SetCaret(0);
  EXPECT_EQ(w->GotoMarker(), 2);
  // The marker belongs to the line, not to the position: it was set at 7, and the caret comes back
  // to 6, the line's start.
  EXPECT_EQ(w->CaretPosition(), 6);
  w->SetCaret(1);
  // The marked line "l2" takes 6 to 8 with its line end, so the selection runs from the caret at 1
  // to 9.
  w->SelectToMarker();  // down: the marked line with its end
  EXPECT_EQ(w->SelectionStart(), 1);
  EXPECT_EQ(w->SelectionEnd(), 9);
  w->SetCaret(10);  // below the marker: up from there
  w->SelectToMarker();
  EXPECT_EQ(w->SelectionStart(), 6);
  EXPECT_EQ(w->SelectionEnd(), 10);
  w->SetSelection(2, 5);
  // Keeps the end of the selection, 5, and moves its start to the top.
  w->SelectToTop();
  EXPECT_EQ(w->SelectionStart(), 0);
  EXPECT_EQ(w->SelectionEnd(), 5);
}

TEST_F(TextWindowTest, BracesAtTheCaretAreMarkedMatchedOrBad) {
  ETextDocument* w = Window("f(a[1]) (");
  struct Case {
    TextPosition caret;
    TextPosition first, second;
    bool bad;
  } cases[] = {{1, 1, 6, false}, {6, 6, 1, false}, {3, 3, 5, false}, {8, 8, -1, true}, {2, -1, -1, false}};
  // The first mark is the brace right after the caret, the second its partner, or -1 when there is
  // none. With the caret at 2 the brace before it, at 1, is not marked.
  for (const Case& c : cases) {
    w->SetCaret(c.caret);
    const auto& marks = Control(w).Braces();
    EXPECT_EQ(marks.first, c.first) << c.caret;
    EXPECT_EQ(marks.second, c.second) << c.caret;
    EXPECT_EQ(marks.bad, c.bad) << c.caret;
  }
}

TEST_F(TextWindowTest, StatusShowsLineColumnAndModified) {
  ETextDocument* w = Window("ab\ncd");
  // Position 4 is one character into the second line. Line and column are shown counting from one,
  // hence column 2.
  w->SetCaret(4);
  EXPECT_STREQ(w->StatusText(), "Line 2:Col 2 ");
  Control(w).Type("x");
  EXPECT_STREQ(w->StatusText(), "Line 2:Col 3 Modified");
}

// ---- Files.

TEST_F(TextWindowTest, SaveDropsTrailingBlanksKeepsLongLinesAndWritesLineFeeds) {
  const std::string path = folder_.Write("prog.zpf", "old\n");
  const std::string longLine(5000, 'q');
  ScriptFile(path);
  auto* w = Empty();
  ASSERT_EQ(w->OpenWithDialog(), 1);
  EXPECT_EQ(w->FilePath(), path);
  EXPECT_EQ(w->GetName(), path);
  w->SelectAllText();
  Control(w).Type("a  \r\n");  // CR and LF typed as such
  Control(w).InsertText(w->TextLength(), longLine + "\t\r\nend");
  ASSERT_EQ(w->Save(), 1);
  // Blanks and tabs before a line end are gone, CR LF has become LF, and "end", which had no line
  // end, has got one.
  EXPECT_EQ(testsupport::ReadFile(path), "a\n" + longLine + "\nend\n");
  EXPECT_FALSE(w->CanUndo());
  EXPECT_FALSE(w->GetTextFlag());
  Control(w).Undo();  // nor does the control keep the loaded or saved text's history
  EXPECT_EQ(testsupport::ReadFile(path), "a\n" + longLine + "\nend\n");
  EXPECT_EQ(w->TextLength(), static_cast<TextPosition>(4 + longLine.size() + 6));
}

TEST_F(TextWindowTest, OpeningLoadsWithoutNoticesOrHistoryAndASelectionReadsItsFirstLine) {
  std::string content;
  for (int i = 0; i < 300; ++i) content += "line " + std::to_string(i) + "\r\n";
  const std::string path = folder_.Write("big.txt", content);
  ScriptFile(path);
  auto* w = Empty();
  ASSERT_EQ(w->OpenWithDialog(), 1);
  EXPECT_EQ(Control(w).Text(), content);  // bytes as read, CR LF pairs whole
  // Room for the whole file was asked for before its first block went in.
  EXPECT_EQ(Control(w).ReservedRoom(), static_cast<platform::TextPosition>(content.size()));
  EXPECT_EQ(Control(w).LengthWhenReserved(), 0);
  EXPECT_EQ(Control(w).ModificationNoticesSent(), 0);
  EXPECT_EQ(Control(w).UndoActionCount(), 0u);
  EXPECT_FALSE(w->CanUndo());
  EXPECT_EQ(w->CaretPosition(), 0);
  // The selection reaches into the third line. What comes back is the rest of the first, from
  // position 2 up to but not including its CR LF.
  w->SetSelection(2, 20);
  EXPECT_EQ(w->GetFirstLineOfSelection(), "ne 0");
}

TEST_F(TextWindowTest, PropertiesShowTheFilesNameAndPathAsAnEditFile) {
  const std::string path = folder_.Write("model.zpf", "x = 1\n");
  ScriptFile(path);
  auto* w = Empty();
  ASSERT_EQ(w->OpenWithDialog(), 1);
  // The command below goes to the active document, so the window has to be that one.
  w->Activate();
  bool shown = false;
  system_.RecordedDialogs().ScriptModal([&](platform::RecordingDialogs& r, platform::WindowId d) {
    shown = true;
    EXPECT_EQ(r.Get(d).title, "File/Window Properties");
    EXPECT_EQ(r.GetControl(d, platform::DialogControlId(PropertiesDialogClass::kName)).text, "model.zpf");
    EXPECT_EQ(r.GetControl(d, platform::DialogControlId(PropertiesDialogClass::kDescription)).text, "Edit File");
    EXPECT_EQ(r.GetControl(d, platform::DialogControlId(PropertiesDialogClass::kPath)).text, path);
    r.PressEnter(d);
  });
  host_.Documents().DoActiveDocumentCommand(command::kProperties);
  // The checks inside the script count for nothing if the dialog does not open; the flag shows
  // that they ran.
  EXPECT_TRUE(shown);
}

TEST_F(TextWindowTest, AReadOnlyWindowRefusesToSave) {
  testsupport::AlertCapture alerts;
  const std::string path = folder_.Write("ro.txt", "keep\n");
  ScriptFile(path);
  auto* w = Empty();
  ASSERT_EQ(w->OpenWithDialog(), 1);
  w->SetReadOnly(1);
  EXPECT_EQ(w->Save(), 0);
  EXPECT_EQ(alerts.Texts(), std::vector<std::string>{"File is Read Only"});
  EXPECT_EQ(testsupport::ReadFile(path), "keep\n");
}

TEST_F(TextWindowTest, SaveAsOfTheSelectionKeepsNameAndModifiedStateAndNoWritesAndRenames) {
  const std::string own = folder_.Write("own.txt", "alpha beta\ngamma\n");
  ScriptFile(own);
  auto* w = Empty();
  ASSERT_EQ(w->OpenWithDialog(), 1);
  w->SetCaret(0);
  Control(w).Type("!");
  // The typed "!" has moved the text by one, so "alpha be" lies at 1 to 9.
  w->SetSelection(1, 9);  // "alpha be": a line's part, then a line end
  const std::string part = folder_.path() + "/part.txt";
  ScriptFile(part);
  system_.ScriptAnswer(platform::BoxAnswer::kYes);
  ASSERT_EQ(w->SaveAs(), 1);
  EXPECT_EQ(testsupport::ReadFile(part), "alpha be\n");
  EXPECT_EQ(system_.Boxes().back().text, "Selected Text Only?");
  // Saving a part is like writing a copy: the window keeps its own path, and its change still
  // counts as unsaved.
  EXPECT_EQ(w->FilePath(), own);
  EXPECT_TRUE(w->GetTextFlag());

  const std::string whole = folder_.path() + "/whole.txt";
  ScriptFile(whole);
  // The selection is still there, so the question comes up again. This time the whole text is
  // written, and the window takes the new path and counts as saved.
  system_.ScriptAnswer(platform::BoxAnswer::kNo);
  ASSERT_EQ(w->SaveAs(), 1);
  EXPECT_EQ(testsupport::ReadFile(whole), "!alpha beta\ngamma\n");
  EXPECT_EQ(w->FilePath(), whole);
  EXPECT_FALSE(w->GetTextFlag());
}

TEST_F(TextWindowTest, AFailedSaveSaysCannotSaveAndLeavesTheFileWhole) {
  const std::string path = folder_.Write("keep.zpf", "original\n");
  ScriptFile(path);
  auto* w = Empty();
  ASSERT_EQ(w->OpenWithDialog(), 1);
  w->SelectAllText();
  Control(w).Type("changed");
  // The new file's sync fails (a full disk): the rename never happens.
  system_.ScriptAnswer(platform::BoxAnswer::kOk);
  FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, 1, 0};
  EXPECT_EQ(w->Save(), 0);
  // Taken out again so that the second save below can succeed from the same, still modified
  // window.
  FileFaults() = FileFaultPlan();
  EXPECT_EQ(testsupport::ReadFile(path), "original\n");
  EXPECT_TRUE(w->GetTextFlag());
  ASSERT_FALSE(system_.Boxes().empty());
  EXPECT_EQ(system_.Boxes().back().text, "Cannot Save");
  EXPECT_EQ(system_.Boxes().back().title, "Alert");
  // One entry in the folder: the half-made new file has been removed. The empty braces stand for
  // the end iterator of the directory.
  EXPECT_EQ(std::count_if(std::filesystem::directory_iterator(folder_.path()), {}, [](auto&) { return true; }), 1);
  EXPECT_EQ(w->Save(), 1);
  EXPECT_EQ(testsupport::ReadFile(path), "changed\n");
}

TEST_F(TextWindowTest, SaveKeepsTheFilesMode) {
  const std::string path = folder_.Write("mode.txt", "x\n");
  // A mode set on purpose, so that a file newly created by the save has to be given it.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ScriptFile(path);
  auto* w = Empty();
  ASSERT_EQ(w->OpenWithDialog(), 1);
  ASSERT_EQ(w->Save(), 1);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask leaves the permission bits and drops those for the file's type.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(TextWindowTest, NewWindowsAreNumberedAndSavingOneAsksForAName) {
  auto* a = Empty();
  auto* b = Empty();
  a->InitNew();
  b->InitNew();
  // The number after the prefix is not checked, just that two new windows get different names.
  EXPECT_EQ(a->GetName().substr(0, 6), "NONAME");
  EXPECT_NE(a->GetName(), b->GetName());
  EXPECT_TRUE(a->IsUntitled());
  Control(a).Type("t");
  const std::string path = folder_.path() + "/named.txt";
  // An untitled window has no path to save to, so Save opens the file dialog and uses this answer.
  ScriptFile(path);
  ASSERT_EQ(a->Save(), 1);
  EXPECT_EQ(testsupport::ReadFile(path), "t\n");
  EXPECT_FALSE(a->IsUntitled());
  EXPECT_EQ(a->GetName(), path);
}

// ---- Printing.

// A printer 80 characters wide that keeps the text it writes; the window
// writes each printed line in one piece.
class TextWindowLinePrinter : public BasePrinter {
 public:
  void TextAt(double x, double y, const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

TEST_F(TextWindowTest, PrintingWrapsLongLinesAtABlankAndPrintsTheSelectionAlone) {
  // 103 characters in all. The first 80 end inside the run of "b", so the line breaks after the
  // blank at 51 and the remaining 52 fit on one line.
  const std::string words = std::string(50, 'a') + " " + std::string(50, 'b') + " c";
  const std::string unbroken(100, 'u');
  ETextDocument* w = Window("first  \n" + words + "\n" + unbroken + "\nlast");
  TextWindowLinePrinter printer;
  w->PrintPages(printer, 0);
  // Blanks at the end of a line are dropped, as after "first", but the blank at a wrap stays with
  // its piece. A run without blanks is cut at 80, leaving 20.
  EXPECT_EQ(printer.lines, (std::vector<std::string>{"first", std::string(50, 'a') + " ", std::string(50, 'b') + " c",
                                                     std::string(80, 'u'), std::string(20, 'u'), "last"}));
  printer.lines.clear();
  // Covers "rst" and the two blanks after it, which are dropped here too.
  w->SetSelection(2, 7);
  w->PrintPages(printer, 1);
  EXPECT_EQ(printer.lines, std::vector<std::string>{"rst"});
}

// ---- Sharing, settings, toolbar.

TEST_F(TextWindowTest, TwoViewsShowAndEditOneText) {
  ETextDocument* first = Window("shared");
  auto* second = Empty();
  second->ShareDocumentOf(*first);
  Control(second).InsertText(0, ">");
  EXPECT_EQ(Control(first).Text(), ">shared");
  // The text has to outlive the window that first held it for as long as another view shows it.
  // The deleted window is no longer registered, so the fixture's destructor passes it over.
  delete static_cast<EDocument*>(first);
  EXPECT_EQ(Control(second).Text(), ">shared");
}

TEST_F(TextWindowTest, EditorSettingsNoticeAppliesFontAndTabWidth) {
  ETextDocument* w = Window();
  SharedTextWindowSettings().fontFace = "DejaVu Sans Mono";
  SharedTextWindowSettings().fontSize = 12;
  SharedTextWindowSettings().tabWidth = 5;
  // The settings were changed after the window was made, so what the control shows below got there
  // through this notice.
  w->OnAppNotify(ETextDocument::kEditorSettingsNotice, 0);
  EXPECT_EQ(Control(w).Look().fontFace, "DejaVu Sans Mono");
  EXPECT_EQ(Control(w).Look().fontSize, 12);
  EXPECT_EQ(Control(w).Look().tabWidth, 5);
}

TEST_F(TextWindowTest, TheToolbarIsTheSimpleTextKindsWithItsSeparatorsAndToggles) {
  ETextDocument* w = Window();
  ToolbarButton* buttons = nullptr;
  const char* name = nullptr;
  ASSERT_EQ(w->GetWindowKind(&buttons, &name), 1);
  EXPECT_STREQ(name, "SimpleText");
  std::vector<int> numbers;
  // The button table ends with a negative command number; the zeros in the list below are
  // separators.
  for (const ToolbarButton* b = buttons; b->commandId >= 0; ++b) numbers.push_back(b->commandId);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 0, 4, 5, 6, 7, 0, 16, 0, 11, 12, 13, 14, 0, 8, 9, 10, 0, 15}));
  // Buttons 4 and 8 act on the window; 9 to 16 are for the program's windows.
  w->SelectAllText();
  Control(w).Type("abc");
  EXPECT_EQ(w->DoToolbarCommand(8), 1);
  EXPECT_EQ(w->SelectionEnd(), 3);
  EXPECT_EQ(w->DoToolbarCommand(4), 1);
  EXPECT_EQ(Control(w).Text(), "");
  EXPECT_EQ(w->DoToolbarCommand(9), 1);
}

}  // namespace

namespace {

// A text of many lines, megabytes long, whose CR LF pairs and a NUL fall
// on the boundaries of the blocks a file is read in.
std::string ManyLinesAcrossBlocks() {
  std::string text;
  // Runs just past 3 MiB, so the three positions overwritten below lie inside the text and its
  // length stays the same.
  for (int i = 0; text.size() < (std::size_t{3} << 20); ++i) text += "row " + std::to_string(i) + ",1.5,-2\r\n";
  text[(std::size_t{1} << 20) - 1] = '\r';
  text[std::size_t{1} << 20] = '\n';
  text[(std::size_t{2} << 20) + 5] = '\0';
  return text;
}

}  // namespace

TEST_F(TextWindowTest, AFileOfMegabytesLoadsWholeAndUnalteredWithNoUndoCopy) {
  const std::string content = ManyLinesAcrossBlocks();
  const std::string path = folder_.Write("many.txt", content);
  ETextDocument* w = Keep(OpenTextWindow(host_, path));
  // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of text.
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Control(w).Text() == content);  // every byte, CR LF pairs and the NUL as they were
  // One more than the number of line feeds, because the text ends in one and an empty last line
  // follows it.
  EXPECT_EQ(w->LineCount(), static_cast<TextPosition>(std::count(content.begin(), content.end(), '\n') + 1));
  EXPECT_EQ(Control(w).UndoActionCount(), 0u);
  EXPECT_FALSE(w->CanUndo());
  // The loaded text is no step of the history: undo leaves it.
  w->Undo();
  EXPECT_TRUE(Control(w).Text() == content);
}

TEST(TextExtentTest, TheLongestLineAndItsNumberCountCrLfAndCrLineEndsOnce) {
  testsupport::TempDir folder;
  struct Case {
    std::string text;
    std::int64_t longest, number;
  };
  // An empty text has no line, so both numbers are 0. In "\n\n\nxxxxx" three empty lines come
  // first, which makes the longest one number 4.
  const Case cases[] = {
      {"", 0, 0},
      {"abc", 3, 1},
      {"ab\ncdef\ng", 4, 2},
      {"a\r\nbcd\r\nef\r\n", 3, 2},  // CR LF ends one line
      {"a\rbcde\rf", 4, 2},          // a CR alone ends a line
      {"\n\n\nxxxxx", 5, 4},
      {"xy\r\r\nz", 2, 1},           // CR, then CR LF: an empty line between
  };
  for (const Case& c : cases) {
    const std::string path = folder.Write("t.txt", c.text);
    // Opened as binary so that the bytes are counted as they stand in the file.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    const TextExtent extent = MeasureTextLines(file);
    EXPECT_EQ(extent.bytes, static_cast<std::int64_t>(c.text.size()));
    EXPECT_EQ(extent.longestLine, c.longest) << c.text;
    EXPECT_EQ(extent.longestLineNumber, c.number) << c.text;
    EXPECT_EQ(std::ftell(file), 0);  // rewound for the reader
    std::fclose(file);
  }
}

TEST_F(TextWindowTest, ALineOrATextTooLargeForTheEditorIsRefusedBeforeAnyWindowWithItsSize) {
  // The refusals take their wording from the message file, so it must be open before a window
  // turns a file down.
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  testsupport::AlertCapture alerts;
  // Exactly at the limit. The first file has this line with its CR LF and opens, so line ends
  // don't count towards the length; the second has one character more and is refused.
  const std::string limitLine(65536, '7');
  const std::string fits = folder_.Write("fits.txt", "a\r\n" + limitLine + "\r\nb");
  const std::string wide = folder_.Write("wide.txt", "a\n\n" + limitLine + "8\nb\n");
  // Larger than a window takes: a sparse file, told from its size alone.
  const std::string large = folder_.path() + "/large.txt";
  // Extending a one-byte file gives 33554433 bytes, one above the limit, without writing them.
  std::filesystem::resize_file(folder_.Write("large.txt", "x"), (std::int64_t{32} << 20) + 1);
  const std::string advice = "; read its data with Data/Graphics > Data (Other Formats) or the DATA instruction";
  struct Case {
    std::string path;
    std::string alert;  // empty: the file opens
  };
  const Case cases[] = {
      {fits, ""},
      {wide, "3266 " + wide + " is not opened: its line 3 is 65537 bytes long, more than the 65536 bytes a text window shows on one line" + advice},
      {large, "3265 " + large + " is not opened: it holds 33554433 bytes, more than the 33554432 bytes a text window holds" + advice + ", or open a part of it"},
  };
  for (const Case& c : cases) {
    // From a path (the command line, File/Open, the recent files) and from
    // the window's own Open and Merge dialogs.
    alerts.Texts().clear();
    // A refused file gives a null pointer here and a result of 0 from the two dialogs below.
    ETextDocument* opened = OpenTextWindow(host_, c.path);
    if (opened) Keep(opened);
    EXPECT_EQ(opened != nullptr, c.alert.empty()) << c.path;
    ScriptFile(c.path);
    auto* w = Empty();
    EXPECT_EQ(w->OpenWithDialog(), c.alert.empty() ? 1 : 0) << c.path;
    ScriptFile(c.path);
    auto* merged = Window("kept\n");
    EXPECT_EQ(merged->Merge(), c.alert.empty() ? 1 : 0) << c.path;
    if (c.alert.empty()) {
      EXPECT_TRUE(alerts.Texts().empty()) << c.path;
      EXPECT_EQ(Control(opened).Text(), "a\r\n" + limitLine + "\r\nb");
    } else {
      // One alert from each of the three ways in, all with the same wording.
      EXPECT_EQ(alerts.Texts(), std::vector<std::string>(3, c.alert));
      // The refusal comes before the window's text is touched: the empty window stays empty, and
      // the one merged into keeps its line.
      EXPECT_EQ(Control(w).Text(), "");
      EXPECT_EQ(Control(merged).Text(), "kept\n");
    }
  }
}
