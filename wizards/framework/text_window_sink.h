#pragma once
// Generated text into a text window: after the selection's last line (at
// the caret when nothing is selected), one "Wizard Insertion" undo step,
// left selected, and run as Enter runs selected lines when asked.
#include <string>
#include <utility>

#include "gui/text/text_document.h"
#include "wizards/framework/wizard_text.h"

class WindowHost;

class TextWindowSink : public WizardTextSink {
 public:
  explicit TextWindowSink(ETextDocument& window) : window_(window) {}
  void BeginInsertion() override;
  void Insert(std::string_view text) override;
  void EndInsertion(int execute) override;
  // Text put before the generated lines by BeginInsertion, in the same
  // undo step but neither selected nor run (what was printed while the
  // lines were worked out), so that nothing stands after the lines: a run
  // of them prints below them and the caret ends below its output.
  void SetNote(std::string note) { note_ = std::move(note); }

  TextPosition Start() const { return start_; }
  TextPosition End() const { return end_; }

 private:
  ETextDocument& window_;
  TextPosition start_ = 0;
  TextPosition end_ = 0;
  int savedBuffering_ = 0;
  std::string note_;
};

// The window wizards write into: the host's input window; for a host
// whose text windows have no roles, the active text window; or null.
ETextDocument* WizardInputWindow(WindowHost& host);
