/*
 * Lays out instructions and comment paragraphs as text and passes them piece by piece to a sink.
 * An insertion is begun, written and ended in that order; WriteInstruction does all three, while
 * FinishInstruction expects a begun one. Line widths come from one shared layout, and without a
 * sink the text is dropped.
 */
#include "wizards/framework/wizard_text.h"

#include <cstring>

#include "gui/framework/string_array.h"
#include "wizards/framework/paste_and_execute.h"

WizardTextLayout& SharedWizardTextLayout() {
  static WizardTextLayout layout;
  return layout;
}

namespace {

// Blank, tab and the two characters the editor shows as blanks.
bool IsWizardBlank(char c) {
  // The casts matter where char is signed: there the two high codes are negative and would not
  // equal the plain integers.
  return c == ' ' || c == '\t' || c == static_cast<char>(0xA0) || c == static_cast<char>(0xFE);
}

// Appends item after the last non-blank of line with one blank before it:
// the parameters' single separating blank whatever the previous item ended
// in.
void AppendAfterBlanks(std::string& line, const char* item) {
  std::size_t end = line.size();
  while (end > 0 && IsWizardBlank(line[end - 1])) --end;
  line.resize(end);
  line += ' ';
  line += item;
}

}  // namespace

void WizardText::Put(std::string_view text) {
  if (sink_) sink_->Insert(text);
}

void WizardText::BeginInsertion() {
  begun_ = 1;
  if (sink_) sink_->BeginInsertion();
}

void WizardText::EndInsertion() {
  if (sink_) sink_->EndInsertion(begun_ && PasteAndExecute());
}

void WizardText::WriteInstructionLine(const char* name, const StringArray* options, const StringArray* parameters,
                                      int level) {
  // The indent goes out separately and is not counted in length, so indented lines can run longer
  // before they are continued.
  if (level > 0) Put(std::string(static_cast<std::size_t>(SharedWizardTextLayout().indenting * level), ' '));
  std::string line = name ? name : "";
  std::size_t length = line.size();
  // The line so far goes out and the next one starts with one blank.
  auto breakLine = [&] {
    line += "$\n";
    Put(line);
    line = " ";
    length = 1;
  };
  if (options && options->Count() > 0) {
    for (int i = 0; i < options->Count(); ++i) {
      line += i == 0 ? '(' : ',';
      // The test comes after the comma and before the option, so the comma stays on the old line
      // and an option is never split. A length of 100 still continues on the same line and 101
      // breaks; a long last item can therefore reach well past the limit.
      if (length > kContinueAfter) breakLine();
      const char* option = options->Get(i);
      line += option;
      length += std::strlen(option) + 1;
    }
    line += ')';
  }
  if (parameters && parameters->Count() > 0) {
    const int n = parameters->Count();
    for (int i = 0; i < n; ++i) {
      const char* parameter = parameters->Get(i);
      // The parameters y, /, =, x are written as " y = x".
      if (std::strcmp(parameter, "/") == 0 && (i == n - 1 || std::strcmp(parameters->Get(i + 1), "=") == 0)) {
        if (i == n - 1) break;
        continue;
      }
      // This blank separates the dollar sign from the item before it when the line breaks;
      // otherwise AppendAfterBlanks replaces it with its own.
      line += ' ';
      if (length > kContinueAfter) breakLine();
      AppendAfterBlanks(line, parameter);
      length += std::strlen(parameter) + 1;
    }
  }
  line += '\n';
  Put(line);
}

void WizardText::FinishInstruction(const char* name, const StringArray* options, const StringArray* parameters,
                                   const StringArray* list) {
  WriteInstructionLine(name, options, parameters, 0);
  if (list) WriteInstructionLine("#", nullptr, list, 0);
  EndInsertion();
}

void WizardText::WriteInstruction(const char* name, const StringArray* options, const StringArray* parameters,
                                  const StringArray* list) {
  BeginInsertion();
  FinishInstruction(name, options, parameters, list);
}

// Fills current one character at a time and, once count passes the width, writes it up to its last
// blank and carries the rest over. With a width of 10 and no indent, "one two three" breaks when
// the r arrives, giving "* one two" and "* three". A word without a blank to break at is kept
// whole.
void WizardText::WriteTextLine(const char* text, int level) {
  if (!text || !*text) return;
  const WizardTextLayout& layout = SharedWizardTextLayout();
  const int indentWidth = layout.indenting * (level > 0 ? level : 0);
  const std::string prefix = std::string(static_cast<std::size_t>(indentWidth), ' ') + "* ";
  std::string current;
  int count = indentWidth + 1;
  auto writeLine = [&](std::string_view body) {
    std::string line = prefix;
    line.append(body);
    line += '\n';
    Put(line);
  };
  auto putChar = [&](char c) {
    if (count > layout.commentLength) {
      const std::size_t blank = current.rfind(' ');
      if (blank != std::string::npos) {
        writeLine(std::string_view(current).substr(0, blank));
        current.erase(0, blank + 1);
        count = indentWidth + 1 + static_cast<int>(current.size());
      } else if (c == ' ') {
        // A word longer than the width stands on a line of its own.
        writeLine(current);
        current.clear();
        count = indentWidth + 1;
        return;
      }
    }
    current += c;
    ++count;
  };
  // Leading blanks, tabs and comment marks of every input line are skipped;
  // the next input line joins the output line with one blank.
  bool lineStart = true;
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (c == '\r') continue;
    if (c == '\n') {
      lineStart = true;
      continue;
    }
    if (lineStart) {
      if (c == ' ' || c == '\t' || c == '*') continue;
      lineStart = false;
      // Joining only when something is already collected keeps empty input lines from adding
      // blanks.
      if (!current.empty()) putChar(' ');
    }
    putChar(c == '\t' ? ' ' : c);
  }
  // Runs even when nothing was collected, so a text of just a newline gives an empty comment line,
  // which WriteCheckDataLines uses.
  writeLine(current);
}

void WizardText::WriteCheckDataLines() {
  WriteTextLine("\n", 0);
  WriteTextLine("Check data", 0);
  WriteTextLine("\n", 0);
  Put("TABLE\n");
}

std::string QuotedText(std::string_view text, char preferred) {
  // With a double quote preferred, it's becomes "it's", and a text holding double quotes goes
  // between single ones.
  const char quote = text.find(preferred) == std::string_view::npos ? preferred : preferred == '"' ? '\'' : '"';
  std::string quoted(1, quote);
  quoted.append(text);
  quoted += quote;
  return quoted;
}
