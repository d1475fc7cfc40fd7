// A frame destroyed on the recording window system takes its documents and
// the dialogs owned by it or by them along, each told it goes, so that no
// window lives on with a dead frame.
#include <gtest/gtest.h>

#include <vector>

#include "platform/recording_window_system.h"

namespace {

using namespace platform;

// Keeps the kinds of event in order, so that the last one shows whether the window was told it
// goes.
struct Heard : WindowHandler {
  std::vector<EventKind> kinds;
  long Handle(WindowId, const WindowEvent& e) override {
    kinds.push_back(e.kind);
    return 0;
  }
};

// The same for dialogs. It never ends a dialog itself, so a modal run's result cannot come from
// here.
struct DialogHeard : DialogHandler {
  std::vector<DialogEventKind> kinds;
  long Handle(WindowId, const DialogEvent& e) override {
    kinds.push_back(e.kind);
    return 1;
  }
};

// The list is there because it has a window of its own, one level below the dialog, which has to
// go as well.
DialogTemplate WithList() {
  DialogTemplate t;
  t.title = "Owned";
  t.rect = {0, 0, 120, 60};
  t.controls = {{ControlKind::kPushButton, kOkId, "OK", kStyleDefault, {10, 40, 50, 14}},
                {ControlKind::kDialogList, 1005, "", kStyleVScroll, {10, 10, 60, 24}}};
  return t;
}

TEST(RecordingFrameTeardown, DocumentsAndOwnedDialogsGoWithTheFrame) {
  RecordingWindowSystem system;
  Heard frameHeard, firstHeard, secondHeard, otherHeard;
  const WindowId frame = system.CreateFrame("Workbench", &frameHeard);
  // A second frame with its own document and dialog shows that the teardown keeps to the windows
  // of the frame destroyed.
  const WindowId other = system.CreateFrame("Other", &otherHeard);
  const WindowId first = system.CreateDocumentWindow(frame, &firstHeard);
  const WindowId second = system.CreateDocumentWindow(frame, &secondHeard);
  const WindowId stays = system.CreateDocumentWindow(other, &otherHeard);
  // Gives the frame an active document, so that the kNoWindow expected after the teardown is a
  // real change.
  system.ActivateDocument(second);
  DialogHeard byFrame, byDocument, byOther;
  DialogSystem& dialogs = system.TemplateDialogs();
  const WindowId frameDialog = dialogs.CreateModeless(frame, WithList(), &byFrame);
  const WindowId list = dialogs.ControlWindow(frameDialog, 1005);
  // Owned by a document, not by the frame: it goes only if the teardown follows ownership through
  // the document.
  const WindowId documentDialog = dialogs.CreateModeless(first, WithList(), &byDocument);
  const WindowId otherDialog = dialogs.CreateModeless(other, WithList(), &byOther);
  ASSERT_NE(list, kNoWindow);

  system.DestroyWindow(frame);
  for (WindowId gone : {frame, first, second, frameDialog, list, documentDialog})
    EXPECT_FALSE(system.IsWindow(gone)) << gone;
  for (Heard* h : {&frameHeard, &firstHeard, &secondHeard}) EXPECT_EQ(h->kinds.back(), EventKind::kDestroy);
  for (DialogHeard* h : {&byFrame, &byDocument}) EXPECT_EQ(h->kinds.back(), DialogEventKind::kDestroy);
  EXPECT_EQ(system.ActiveDocument(frame), kNoWindow);
  // Another frame's windows stay.
  for (WindowId kept : {other, stays, otherDialog}) EXPECT_TRUE(system.IsWindow(kept)) << kept;
  EXPECT_NE(byOther.kinds.back(), DialogEventKind::kDestroy);
}

TEST(RecordingFrameTeardown, AModalRunEndsCancelledWhenItsFrameGoes) {
  RecordingWindowSystem system;
  Heard frameHeard;
  const WindowId frame = system.CreateFrame("Workbench", &frameHeard);
  DialogHeard heard;
  // The script destroys the owner, not the dialog. The run must notice that its dialog went along
  // and return 0 instead of throwing for one left open.
  system.RecordedDialogs().ScriptModal([&](RecordingDialogs&, WindowId) { system.DestroyWindow(frame); });
  EXPECT_EQ(system.TemplateDialogs().RunModal(frame, WithList(), &heard), 0);
  EXPECT_EQ(heard.kinds.back(), DialogEventKind::kDestroy);
  EXPECT_FALSE(system.IsWindow(frame));
}

}  // namespace
