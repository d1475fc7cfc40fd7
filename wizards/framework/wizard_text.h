#pragma once
// Instruction text as wizards write it: NAME(opt,opt) par par, lines
// continued with a dollar sign once they pass 100 characters, comment
// paragraphs reflowed to the comment width. The text goes to a sink: the
// input window in the workbench, a string in layout tests.
#include <string>
#include <string_view>

class StringArray;

// A text as an instruction reads it back whole: between the preferred
// quotes, or the other kind when the text holds the preferred one (fields
// refuse a text that holds both).
std::string QuotedText(std::string_view text, char preferred);

// Where generated text goes.
class WizardTextSink {
 public:
  virtual ~WizardTextSink() = default;
  // Before the first character: the place and the undo step.
  virtual void BeginInsertion() = 0;
  virtual void Insert(std::string_view text) = 0;
  // After the last: the text selected, the step closed; with execute set
  // the inserted lines run.
  virtual void EndInsertion(int execute) = 0;
};

// A sink that keeps the text, for layout and dialog tests.
class StringWizardSink : public WizardTextSink {
 public:
  void BeginInsertion() override { ++insertions; }
  void Insert(std::string_view piece) override { text.append(piece); }
  void EndInsertion(int execute) override { executed += execute; }
  std::string text;
  int insertions = 0;
  int executed = 0;
};

// The widths the layout follows: the "Indenting" and "Comment Length"
// preferences.
struct WizardTextLayout {
  int indenting = 3;
  int commentLength = 80;
};
// The process-wide widths; the application copies the preferences in.
WizardTextLayout& SharedWizardTextLayout();

class WizardText {
 public:
  // A line that continues once this many characters stand on it.
  static constexpr int kContinueAfter = 100;

  // sink may be null (the dialog has nowhere to write: nothing is written).
  explicit WizardText(WizardTextSink* sink) : sink_(sink) {}

  void BeginInsertion();
  // Runs the text only when an insertion began and Paste AND Execute is on.
  void EndInsertion();
  // One instruction: name, options (null or empty: no parentheses),
  // parameters (a lone "/" last, or before "=", is dropped), indented by
  // level steps.
  void WriteInstructionLine(const char* name, const StringArray* options, const StringArray* parameters, int level);
  // The last instruction of an insertion already begun: its line, then
  // with a list (even an empty one) the list's "#" line; then the
  // insertion ends.
  void FinishInstruction(const char* name, const StringArray* options, const StringArray* parameters,
                         const StringArray* list = nullptr);
  // A whole insertion of one instruction: begun, written, ended.
  void WriteInstruction(const char* name, const StringArray* options, const StringArray* parameters,
                        const StringArray* list = nullptr);
  // The text as one paragraph of comment lines.
  void WriteTextLine(const char* text, int level);
  // "* ", "* Check data", "* ", "TABLE".
  void WriteCheckDataLines();

  int InsertionBegun() const { return begun_; }
  WizardTextSink* Sink() const { return sink_; }
  void SetSink(WizardTextSink* sink) { sink_ = sink; }

 private:
  void Put(std::string_view text);
  WizardTextSink* sink_;
  int begun_ = 0;
};
