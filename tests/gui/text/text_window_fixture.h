#pragma once
// Text windows on the recording back end for the tests of their commands:
// a frame, windows holding a text as if loaded, their controls, the
// scripted dialogs; the shared search settings start fresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/text/search_settings.h"
#include "gui/text/text_document.h"
#include "platform/recording_editing_control.h"
#include "platform/recording_window_system.h"
#include "tests/support/frame_host.h"

class TextWindowFixture : public ::testing::Test {
 protected:
  TextWindowFixture() { SharedSearchSettings() = SearchSettings{}; }
  ~TextWindowFixture() override {
    // Windows still open close without asking.
    for (ETextDocument* w : windows_)
      if (host_.Documents().IsRegistered(w)) w->SetTextFlag(0);
    SharedSearchSettings() = SearchSettings{};
  }
  // A window holding the text as if loaded (saved, no history), with the
  // selection from anchor to caret.
  ETextDocument* Window(const std::string& text, TextPosition anchor, TextPosition caret) {
    auto* w = new ETextDocument(host_);
    windows_.push_back(w);
    Control(w).InsertText(0, text);
    w->SetTextFlag(0);
    w->SetSelection(anchor, caret);
    return w;
  }
  static platform::RecordingEditingControl& Control(ETextDocument* w) {
    return *static_cast<platform::RecordingEditingControl*>(w->Control());
  }
  static std::string UndoLabel(ETextDocument* w) {
    std::string label;
    w->GetUndoLabel(label);
    return label;
  }
  platform::RecordingDialogs& Dialogs() { return system_.RecordedDialogs(); }

  platform::RecordingWindowSystem system_;
  testsupport::FrameHost host_{system_, "Frame"};
  std::vector<ETextDocument*> windows_;
};
