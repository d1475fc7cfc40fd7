// DISPLAY: its own items up to the end of the statement, compiled once,
// then run in turn.
#include <cstring>
#include <string>
#include <vector>

#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/format.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/display_line.h"
#include "instructions/fields/data_units.h"
#include "instructions/fields/option_reading.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/text_values.h"
#include "language/interpreter/compiled_rest.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/type_key.h"

namespace {

#define DISPLAY_OPTIONS(X) \
  X(kDisplayStore, "STO", typeid_::kVarString, 0) \
  X(kDisplayUnit, "UNI", typeid_::kLabelWord, 0) \
  X(kDisplayHold, "HOL", kSwitchOption, 0) \
  X(kDisplayDelimiter, "DEL", kChoiceOption, 1, "NON TAB COM SEM") \
  X(kDisplayWidth, "WID", typeid_::kInteger, 0)
ZOLT_OPTION_ENUM(DisplayOption, DISPLAY_OPTIONS);
constexpr char kDelimiters[] = {' ', '\t', ',', ';'};  // NON, TAB, COM, SEM

// The compiled item list: one word for the item's kind, its fields, then
// its expression block; a 0 word ends the list.
enum ItemWord : std::int32_t { kEndOfItems = 0, kPicture = 1, kComputedPicture = 2, kPosition = 3, kValue = 4 };

bool EndsItem(int c) { return c == ' ' || c == '\t' || c == ';' || c == '\n' || c < 0; }
bool EndsStatement(TextSource& source, int c) { return c == '\n' || c < 0 || source.IsStatementBreak(c); }

// Compiles the next expression of the item list for the type.
void AppendExpression(TextSource& source, int typeId, std::vector<std::int32_t>& words) {
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(typeId, kModeBlankEnds, &source);
  words.insert(words.end(), compiler.Words().begin(), compiler.Words().end());
}

// Runs the block at p and steps over it.
const ValueCell& EvaluateItem(const std::int32_t*& p) {
  const ExpressionBlock block{p};
  p += block.TotalLength();
  int type = 0;
  EvaluateExpression(type, block);
  return EvaluationResult();
}

// A malformed picture written in the statement is an input error, shown
// against the input; one computed by & is an error of its value.
void PictureFormat(const std::string& text, bool written, int& width, int& decimals) {
  std::string picture = text;
  if (!PictureToFormat(picture, width, decimals)) {
    if (written) RaiseInputError(1204, text);
    RaiseError(1204, text);
  }
}

// @ or @@, then one of . > < ^, then an INTEGER expression (a leading +
// or - makes it relative).
void CompilePosition(TextSource& source, std::vector<std::int32_t>& words) {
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
  if (sign == '+' || sign == '-') source.GetChar();
  words.insert(words.end(), {kPosition, sticky, alignment, sign});
  AppendExpression(source, typeid_::kInteger, words);
}

void RunItems(const std::int32_t* p, DisplayLine& line) {
  for (;;) {
    switch (*p++) {
      case kPicture:
        line.SetPicture(p[0], p[1]);
        p += 2;
        break;
      case kComputedPicture: {
        const char* text = EvaluateItem(p).value.string;
        int width = 0, decimals = 0;
        PictureFormat(text ? text : "", false, width, decimals);
        line.SetPicture(width, decimals);
        break;
      }
      case kPosition: {
        const bool sticky = p[0] != 0;
        const int alignment = p[1];
        const int sign = p[2];
        p += 3;
        const std::int32_t value = EvaluateItem(p).value.integer;
        line.SetPosition(sticky, sign == '+' || sign == '-', alignment, sign == '-' ? -value : value);
        break;
      }
      case kValue:
        line.PutValue(EvaluateItem(p));
        break;
      default:
        return;
    }
  }
}

}  // namespace

void CompileDISPLAY(std::vector<std::int32_t>& words) {
  TextSource& source = *Interpreter().currentSource;
  for (;;) {
    const int c = source.PeekNonBlank();
    if (EndsStatement(source, c)) break;
    if (c == '#' || c == '*') {
      std::string picture;
      for (int d = source.GetChar(); !EndsItem(d); d = source.GetChar()) picture += static_cast<char>(d);
      source.UngetChar(picture.empty() ? c : ' ');
      int width = 0, decimals = 0;
      PictureFormat(picture, true, width, decimals);
      words.insert(words.end(), {kPicture, width, decimals});
    } else if (c == '&') {
      source.GetChar();
      words.push_back(kComputedPicture);
      AppendExpression(source, typeid_::kString, words);
    } else if (c == '@') {
      CompilePosition(source, words);
    } else if (c == '{' || c == '}') {
      // A lag written after an item (s{0}(1)) would show brace markers.
      RaiseInputError(3292);
    } else {
      words.push_back(kValue);
      AppendExpression(source, typeid_::kAny, words);
    }
  }
  words.push_back(kEndOfItems);
}

constexpr InstructionDeclaration kDisplayDeclaration{
    kCodeDisplay, "DISPLAY", {typeid_::kRestOfStatement}, ZOLT_OPTION_ROWS(DISPLAY_OPTIONS), {}};

void ExecuteDISPLAY() {
  const OptionValue* options = Interpreter().optionValues;
  DisplayLine& line = TheDisplayLine();
  line.Continue();
  const std::string unitName = options[kDisplayUnit].given ? OptionWord(kDisplayUnit) : std::string("OUTPUT");
  // A unit whose file does not exist yet creates it, as COPY does (an OPEN
  // with APPEND still appends).
  UNIT* unit = OpenOutputUnit(unitName, unitmode::kWrite | unitmode::kCreate, 0, false);
  line.SetUnit(unit);
  line.SetWidth(OptionInteger(kDisplayWidth));
  const std::intptr_t choice = options[kDisplayDelimiter].value;
  line.SetDelimiter(choice >= 1 && choice <= 4 ? kDelimiters[choice - 1] : ' ');

  std::vector<std::int32_t> local;
  RunItems(RestWords(CompileDISPLAY, local), line);
  // Reported once the items are read, so the program's line is whole.
  if (!unit) ReportUnitNotOpen(unitName);

  line.CutDelimiter();
  if (options[kDisplayHold].value) return;
  if (options[kDisplayStore].given) text::Store(OptionStringTarget(kDisplayStore), line.Text().c_str());
  else {
    // The statement's echo is finished first: "DISPLAY x ; ..." echoes
    // only up to the semicolon before its line is printed.
    EndPartialLine();
    line.Flush();
  }
  line.Reset();
}
