/*
 * Reads the input that follows an instruction's own line, either one line at a time as text or as
 * a character stream for a text-data reader. Both ways first skip the rest of the current line and
 * go on only when that stops at a newline. Upper-casing is off while data is read, and the
 * source's earlier setting is put back afterwards.
 */
#include "instructions/fields/input_lines.h"

#include <cstdlib>
#include <strings.h>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/na_value.h"
#include "language/statements/interpreter_state.h"

bool ReadNextInputLine(std::string& line, int limit) {
  TextSource* source = Interpreter().currentSource;
  line.clear();
  if (!source) return false;
  const int stop = source->SkipLine(0);
  if (stop != '\n') return false;
  const int upper = source->UpperCase();
  source->SetUpperCase(0);
  // The extra byte leaves a terminator after a full line of `limit` characters, as the text is
  // taken up to the first zero.
  std::string buffer(static_cast<std::size_t>(limit) + 1, '\0');
  source->ReadRestOfLine(buffer.data(), limit);
  source->SetUpperCase(upper);
  line.assign(buffer.c_str());
  return true;
}

// Runs of separators count as one, so "1.5,,na 3" gives three values: 1.5, missing and 3.
std::vector<double> FreeFormatNumbers(const std::string& line) {
  std::vector<double> values;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == ',' || c == '\r') {
      ++i;
      continue;
    }
    std::size_t end = line.find_first_of(" \t,\r", i);
    if (end == std::string::npos) end = line.size();
    const std::string token = line.substr(i, end - i);
    i = end;
    if (token == "*" || strcasecmp(token.c_str(), "NA") == 0) {
      values.push_back(NAValue);
      continue;
    }
    char* stop = nullptr;
    const double v = std::strtod(token.c_str(), &stop);
    // strtod must use up the whole token: 1.5x stops at the x and raises 114.
    if (!stop || *stop != '\0') RaiseError(114);
    values.push_back(v);
  }
  return values;
}

InstructionInputText::InstructionInputText() : outer_(Interpreter().currentSource) {
  if (!outer_) return;
  upperCase_ = outer_->UpperCase();
  hold_ = outer_->Hold();
  continuation_ = outer_->Continuation();
  outer_->SetUpperCase(0);
  outer_->SetHold(0);
  outer_->SetContinuation(0);
  if (outer_->SkipLine(0) != '\n') {
    // Nothing follows the instruction.
    outer_->SetUpperCase(upperCase_);
    outer_->SetHold(hold_);
    outer_->SetContinuation(continuation_);
    // With outer_ null, reads report the end at once and the destructor leaves the source alone.
    outer_ = nullptr;
    return;
  }
  // Skipping a line holds the source at the next line end: data lines run on.
  outer_->SetHold(0);
  last_ = '\n';
}

InstructionInputText::~InstructionInputText() {
  if (!outer_) return;
  // Characters looked at but not used go back to the input, in order.
  draining_ = true;
  // ReadRawChar now reports the end, so GetChar can hand out only what is already buffered.
  std::string pending;
  for (int c = GetChar(); c != kEndOfInput; c = GetChar())
    if (c >= 0) pending.push_back(static_cast<char>(c));
  if (pending.empty() && last_ == '\n') pending = "\n";
  // Pushed back last to first, so that of a pending "ab" the a is read first again.
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) outer_->UngetChar(static_cast<unsigned char>(*it));
  outer_->SetUpperCase(upperCase_);
  outer_->SetHold(hold_);
  outer_->SetContinuation(continuation_);
}

int InstructionInputText::ReadRawChar() {
  if (!outer_ || draining_) return kEndOfInput;
  const int c = outer_->GetChar();
  if (c == kSourceEnd || c == kEndOfInput) return kEndOfInput;
  last_ = c;
  return c;
}
