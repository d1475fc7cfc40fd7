#include "wizards/framework/text_window_sink.h"

#include "gui/framework/document_manager.h"
#include "gui/framework/window_host.h"
#include "platform/key_codes.h"

void TextWindowSink::BeginInsertion() {
  window_.FlushOutput(1);
  savedBuffering_ = SharedTextWindowSettings().bufferOutput;
  window_.BeginReplace("Wizard Insertion");
  // The text starts on a line of its own: after a selection, or after the
  // line the caret stands in the middle of (typed text before the caret
  // would run into the instruction's name).
  if (window_.HasSelection() && window_.SelectionStart() < window_.SelectionEnd())
    window_.AdvanceToNextLine(window_.SelectionEnd(), 1);
  else if (window_.ColumnOfPosition(window_.CaretPosition()) != 0)
    window_.AdvanceToNextLine(window_.CaretPosition(), 1);
  if (!note_.empty()) window_.InsertText(note_);
  note_.clear();
  start_ = window_.CaretPosition();
}

void TextWindowSink::Insert(std::string_view text) { window_.InsertText(text); }

void TextWindowSink::EndInsertion(int execute) {
  end_ = window_.CaretPosition();
  window_.SetCaret(end_);
  window_.SetSelection(start_, end_);
  window_.EndReplace(1);
  SharedTextWindowSettings().bufferOutput = savedBuffering_;
  // The program's windows run their selected lines on Enter.
  if (execute) window_.OnEditKey(platform::kVkReturn, 1);
}

ETextDocument* WizardInputWindow(WindowHost& host) {
  if (ETextDocument* input = host.InputTextWindow()) return input;
  return dynamic_cast<ETextDocument*>(host.Documents().GetActiveDocument());
}
