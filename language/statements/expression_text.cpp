#include "language/statements/expression_text.h"

#include <cstring>

#include "core/memory/ehandle.h"
#include "core/memory/ememory.h"
#include "core/text/char_source.h"
#include "core/text/char_source_classes.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/field_values.h"

namespace {

bool ExpressionTextEndsStatement(int c) { return c == '\n' || c == 0 || (c < 0 && c != TextSource::kStartMarker); }

// A character of the mode's end set that no operator starts with: it ends
// the expression even inside brackets.
bool IsModeEnd(int mode, int c) {
  const bool blank = charclass::IsBlank(c);
  switch (mode) {
    case kExprBlankEnds:
    case kExprCalendar:
      return blank || c == ';';
    case kExprLineEnds:
      return c == ';';
    case kExprListItem:
      return blank;
    default:
      return false;
  }
}

// An end that counts only outside every bracket.
bool IsOuterEnd(int mode, int c) {
  if (mode == kExprOption) return c == ',' || c == ')';
  if (mode == kExprCalendar) return c == ':';
  return false;
}

class TextReader {
 public:
  TextReader(TextSource& source, ExpressionTextStyle style) : source_(source), style_(style) {}

  std::string Read() {
    int c = source_.GetChar();
    while (charclass::IsBlank(c) || c == TextSource::kStartMarker) c = source_.GetChar();
    if (style_.labelText && c != '"' && c != '\'' && c != '&') return Label(c);
    if (!style_.formula && (c == '{' || c == '}')) {
      // A brace alone is a marker of a regressor list.
      text_ += static_cast<char>(c);
      return text_;
    }
    for (;; c = source_.GetChar()) {
      if (ExpressionTextEndsStatement(c) || IsModeEnd(style_.mode, c)) break;
      if (depth_ == 0 && IsOuterEnd(style_.mode, c)) break;
      if (c == '"' || c == '\'') {
        Quoted(c);
        continue;
      }
      if (!Structure(c)) break;
    }
    if (!endConsumed_) source_.UngetChar(c);
    return text_;
  }

 private:
  // Brackets and the characters that need a second look; false when c
  // ends the expression (it is left for Read to push back).
  bool Structure(int c) {
    const int next = source_.PeekChar();
    if (style_.mode == kExprListItem && (c == '<' || c == '>') && next == c) {
      // As the compiler reads the operator << or >>: its second sign is
      // left for the list parser.
      endConsumed_ = true;
      return false;
    }
    if (c == '|' && next == '|') {
      source_.GetChar();
      text_ += "||";
      inMatrix_ = !inMatrix_;
      depth_ += inMatrix_ ? 1 : -1;
      return true;
    }
    if (c == '(' || c == '[' || (c == '{' && style_.formula)) ++depth_;
    if ((c == ')' || c == ']' || (c == '}' && style_.formula)) && depth_ > 0) --depth_;
    if (!style_.formula && (c == '{' || c == '}')) return false;
    text_ += static_cast<char>(c);
    return true;
  }

  // A quoted string up to the same quote; a newline inside is left for
  // the compiler to report. A dollar sign inside is part of the text.
  void Quoted(int quote) {
    const SourceFlagScope plain(source_, SourceFlagScope::kKeep, 0);
    text_ += static_cast<char>(quote);
    for (;;) {
      const int c = source_.GetChar();
      if (ExpressionTextEndsStatement(c)) {
        source_.UngetChar(c);
        return;
      }
      text_ += static_cast<char>(c);
      if (c == quote) return;
    }
  }

  // Label text: the characters as they are, up to a newline or an end of
  // the mode (in an option field also a blank, a comma or a parenthesis);
  // a dollar sign is one of them.
  std::string Label(int c) {
    const SourceFlagScope plain(source_, SourceFlagScope::kKeep, 0);
    for (;; c = source_.GetChar()) {
      if (ExpressionTextEndsStatement(c) || IsModeEnd(style_.mode, c)) break;
      if (style_.mode == kExprOption && (charclass::IsBlank(c) || c == ',' || c == ')')) break;
      text_ += static_cast<char>(c);
    }
    source_.UngetChar(c);
    return text_;
  }

  TextSource& source_;
  ExpressionTextStyle style_;
  std::string text_;
  int depth_ = 0;
  bool inMatrix_ = false;
  bool endConsumed_ = false;
};

}  // namespace

std::string ReadExpressionText(TextSource& source, ExpressionTextStyle style) {
  // Expressions keep their case and their own continuation rules.
  const int upperCase = source.UpperCase();
  source.SetUpperCase(0);
  std::string text = TextReader(source, style).Read();
  source.SetUpperCase(upperCase);
  while (!text.empty() && charclass::IsBlank(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

namespace {

ExpressionText* FillExpressionText(void* memory, int typeId, int mode, const std::string& text) {
  auto* record = static_cast<ExpressionText*>(memory);
  record->typeId = typeId;
  record->mode = mode;
  record->length = static_cast<std::int32_t>(text.size());
  record->blockWords = 0;
  std::memcpy(record + 1, text.c_str(), text.size() + 1);
  return record;
}

long ExpressionTextBytes(const std::string& text) {
  return static_cast<long>(sizeof(ExpressionText) + text.size() + 1);
}

}  // namespace

ExpressionText* MakeExpressionText(int typeId, int mode, const std::string& text) {
  return FillExpressionText(MemAllocTemp(1, ExpressionTextBytes(text)), typeId, mode, text);
}

ExpressionText* MakeKeptExpressionText(int typeId, int mode, const std::string& text) {
  return FillExpressionText(MemAllocLocked(1, ExpressionTextBytes(text)), typeId, mode, text);
}

int AppendExpressionText(EMemoryHandle& code, int typeId, int mode, const std::string& text) {
  // Compiled first: a type error stops the compilation before any word.
  const std::vector<std::int32_t>& block = CompileFieldExpression(typeId, text);
  code.PushInts(typeId, mode, static_cast<std::int32_t>(text.size()), static_cast<std::int32_t>(block.size()));
  const long bytes = static_cast<long>(text.size()) + 1;
  char* p = code.AppendWordSpace(bytes);
  std::memset(p, 0, static_cast<std::size_t>((bytes + 3) / 4 * 4));
  std::memcpy(p, text.c_str(), static_cast<std::size_t>(bytes));
  code.AppendInts(block.data(), static_cast<long>(block.size()));
  return TheExpressionCompiler().ResultType();
}
