// DISPLAY: reads its own items up to the end of the statement and runs
// each at once.
#include <cstring>
#include <string>

#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/format.h"
#include "instructions/data/data_instructions.h"
#include "instructions/data/display_line.h"
#include "instructions/data/option_reading.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/text_values.h"
#include "language/statements/interpreter_state.h"
#include "language/values/type_key.h"

namespace {

enum DisplayOption : int { kOptStore = 0, kOptUnit = 1, kOptHold = 2, kOptDelimiter = 3, kOptWidth = 4 };
constexpr char kDelimiters[] = {' ', '\t', ',', ';'};  // NON, TAB, COM, SEM

// A semicolon ends a picture here; whether it also ends the statement is left to the source in
// EndsStatement.
bool EndsItem(int c) { return c == ' ' || c == '\t' || c == ';' || c == '\n' || c < 0; }
bool EndsStatement(TextSource& source, int c) { return c == '\n' || c < 0 || source.IsStatementBreak(c); }

// Compiles the next expression of the item list for the type and runs it.
const ValueCell& EvaluateItem(TextSource& source, int typeId) {
  // The result is a reference to the evaluator's own cell, so a caller must take what it needs
  // from it before the next item is evaluated.
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(typeId, kModeBlankEnds, &source);
  int type = 0;
  EvaluateExpression(type, compiler.Block());
  return EvaluationResult();
}

// A malformed picture written in the statement is an input error, shown
// against the input; one computed by & is an error of its value.
void SetPictureText(DisplayLine& line, const std::string& text, bool written) {
  // PictureToFormat works on a copy, so the error below still shows the picture as it was given.
  std::string picture = text;
  int width = 0, decimals = 0;
  if (!PictureToFormat(picture, width, decimals)) {
    if (written) RaiseInputError(1204, text);
    RaiseError(1204, text);
  }
  line.SetPicture(width, decimals);
}

// @ or @@, then one of . > < ^, then an INTEGER expression (a leading +
// or - makes it relative).
void ReadPosition(TextSource& source, DisplayLine& line) {
  // ReadItems has only peeked at the first @; it is taken off the source here.
  source.GetChar();
  const bool sticky = source.PeekChar() == '@';
  if (sticky) source.GetChar();
  int alignment = DisplayLine::kNone;
  switch (source.PeekChar()) {
    case '.': alignment = DisplayLine::kDecimalPoint; break;
    case '>': alignment = DisplayLine::kRight; break;
    case '<': alignment = DisplayLine::kLeft; break;
    case '^': alignment = DisplayLine::kCentre; break;
    default: break;
  }
  if (alignment != DisplayLine::kNone) source.GetChar();
  const int sign = source.PeekChar();
  const bool relative = sign == '+' || sign == '-';
  // The sign is taken off before the expression is read and put back on the value below. So @@>+10
  // is sticky, right aligned, relative, 10; @-3 is relative, -3; and @12 is absolute, 12.
  if (relative) source.GetChar();
  const std::int32_t value = EvaluateItem(source, typeid_::kInteger).value.integer;
  line.SetPosition(sticky, relative, alignment, sign == '-' ? -value : value);
}

// The first nonblank character of an item decides its kind: # or * starts a written picture, & a
// computed one, @ a position, and anything else is an expression whose value is placed. Each item
// takes effect before the next is read.
void ReadItems(TextSource& source, DisplayLine& line) {
  for (;;) {
    const int c = source.PeekNonBlank();
    if (EndsStatement(source, c)) return;
    if (c == '#' || c == '*') {
      std::string picture;
      // The # or * was only peeked at, so the first character read here is that one and it becomes
      // part of the picture.
      for (int d = source.GetChar(); !EndsItem(d); d = source.GetChar()) picture += static_cast<char>(d);
      source.UngetChar(picture.empty() ? c : ' ');
      SetPictureText(line, picture, true);
    } else if (c == '&') {
      source.GetChar();
      const char* text = EvaluateItem(source, typeid_::kString).value.string;
      // A null string is passed on as an empty picture, so SetPictureText has a text to check and
      // to show in its error.
      SetPictureText(line, text ? text : "", false);
    } else if (c == '@') {
      ReadPosition(source, line);
    } else {
      line.PutValue(EvaluateItem(source, typeid_::kAny));
    }
  }
}

}  // namespace

void ExecuteDISPLAY() {
  const OptionValue* options = Interpreter().optionValues;
  // This line is shared between DISPLAY instructions: one that ends with hold on leaves its text
  // here for the next to continue.
  DisplayLine& line = TheDisplayLine();
  line.Continue();
  const std::string unitName = options[kOptUnit].given ? OptionWord(kOptUnit) : std::string("OUTPUT");
  line.SetUnit(UnitTable::OpenUnit(unitName.c_str(), unitmode::kWrite, 0));
  line.SetWidth(options[kOptWidth].given ? OptionInteger(kOptWidth) : 0);
  const std::intptr_t choice = options[kOptDelimiter].value;
  // Choices count from 1, so 3 picks kDelimiters[2], the comma; 0 or a number outside 1 to 4 falls
  // back to a blank.
  line.SetDelimiter(choice >= 1 && choice <= 4 ? kDelimiters[choice - 1] : ' ');

  ReadItems(*Interpreter().currentSource, line);

  line.CutDelimiter();
  // Hold wins over the store option: the line is neither stored, flushed nor reset.
  if (options[kOptHold].value) return;
  if (options[kOptStore].given) text::Store(OptionStringTarget(kOptStore), line.Text().c_str());
  else line.Flush();
  line.Reset();
}
