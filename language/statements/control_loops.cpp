// DO and DOFOR: the loop head, the loop record the executor keeps its
// state in, and the block that END closes.
#include <cstring>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/char_source_classes.h"
#include "language/compiler/code_words.h"
#include "language/compiler/compiler_status.h"
#include "language/executor/loop_records.h"
#include "language/expressions/expression_compiler.h"
#include "language/statements/control_statements.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/statement_end.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"

namespace {

constexpr int kReferenceKind = 16;
constexpr int kFormAddress = 3;
constexpr int kFormElementOrArray = 8;
constexpr char kDoSyntax[] = "DO index=startvalue,endvalue[,increment]";
constexpr char kDoForSyntax[] = "DOFOR index = list of values";

TextSource& ControlLoopsSource() { return *Interpreter().currentSource; }
CompilerStatus& Compiler() { return *CurrentCompiler(); }

int AddressOf(int typeId) { return CurrentTypeTable().FindOrAddKey(kReferenceKind, kFormAddress, typeId); }

// An item of a DOFOR list: a value of the type, or an array or list whose
// elements are all taken.
int ElementOrArrayOf(int typeId) {
  return CurrentTypeTable().FindOrAddKey(kReferenceKind, kFormElementOrArray, typeId);
}

// The character n places ahead, left unread.
int LetterAfterWord(TextSource& source, int n) {
  int read[3];
  for (int i = 0; i < n; ++i) read[i] = source.GetChar();
  const int c = source.PeekChar();
  for (int i = n - 1; i >= 0; --i) source.UngetChar(read[i]);
  return c;
}

int ReadBracketedType(TextSource& source) {
  source.GetChar();
  const int typeId = CurrentTypeTable().ParseTypeFrom(source);
  if (source.PeekNonBlank() != ']') RaiseInputError(110);
  source.GetChar();
  return typeId;
}

// The type of a DOFOR's variable: a bracketed type name, else the
// declared type of an existing variable, else INTEGER.
int DoForVariableType(char* name) {
  TextSource& source = ControlLoopsSource();
  int variableType = typeid_::kInteger;
  if (source.PeekNonBlank() == '[') {
    variableType = ReadBracketedType(source);
  }
  source.PeekNonBlank();
  if (!charclass::IsLetter(source.PeekChar()) && source.PeekChar() != '%') RaiseInputError(103);
  source.ReadName(name);
  SymbolEntry entry;
  if (LookupSymbol(name, &entry, symbolscope::kNormal)) {
    if (!IsVariableCode(entry.code)) RaiseError(101, TrimmedName(name), DescribeSymbolType(entry.code, entry.typeId));
    // CONSTANT, TO and the like hold their values in the symbol table.
    if (entry.builtIn && CurrentTypeTable().Key(entry.typeId).kind == typekind::kConstant)
      RaiseError(3241, TrimmedName(name));
    variableType = DereferenceType(entry.typeId);
  }
  return variableType;
}

// The values the loop gives its variable: those of the variable's type,
// or for a constant of INTEGER, REAL, COMPLEX, LABEL or STRING those it
// holds (the loop sets it; the body reads it).
int DoForElementType(int variableType) {
  int elementType = variableType;
  const TypeKey& key = CurrentTypeTable().Key(variableType);
  if (key.kind == typekind::kConstant &&
      (key.sub == typeid_::kInteger || key.sub == typeid_::kReal || key.sub == typeid_::kComplex ||
       key.sub == typeid_::kLabel || key.sub == typeid_::kString))
    elementType = key.sub;
  if (!IsByValueLoopValue(elementType) && !IsByReferenceLoopValue(elementType))
    RaiseError(3240, CurrentTypeTable().TypeName(variableType));
  return elementType;
}

}  // namespace

void CompileDo() {
  CompilerStatus& status = Compiler();
  TextSource& source = ControlLoopsSource();
  RequireOperands(kDoSyntax);
  status.EmitWords({codeword::kDoStart});
  CompileBlock(AddressOf(typeid_::kInteger), kModeBeforeEquals);
  ExpectChar('=', kDoSyntax);
  CompileBlock(typeid_::kInteger, kModeListItem);
  ExpectChar(',', kDoSyntax);
  CompileBlock(typeid_::kInteger, kModeListItem);
  if (source.PeekNonBlank() == ',') {
    source.GetChar();
    status.EmitWords({1});
    CompileBlock(typeid_::kInteger, kModeLineEnds);
  } else {
    status.EmitWords({0});
  }
  const std::int32_t step = status.Position();
  status.EmitWords({codeword::kDoStep});
  for (int i = 1; i < doword::kRecordWords; ++i) status.EmitWords({0});
  status.PushBlock(block::kDo, block::kIsLoop | block::kNeedsEnd, step, step + doword::kExit);
}

void CompileDoFor() {
  CompilerStatus& status = Compiler();
  TextSource& source = ControlLoopsSource();
  RequireOperands(kDoForSyntax);
  char name[kLabelLength + 1];
  const int variableType = DoForVariableType(name);
  const int elementType = DoForElementType(variableType);
  source.UngetString(TrimmedName(name) + " ");
  const std::int32_t head = status.Position();
  status.EmitWords({codeword::kDoForStart, elementType, 0, 0});
  CompileBlock(AddressOf(variableType), kModeBeforeEquals);
  ExpectChar('=', kDoForSyntax);
  std::int32_t count = 0;
  for (int c = source.PeekNonBlank(); !EndsStatement(c); c = source.PeekNonBlank()) {
    char word[3] = {};
    source.PeekWord(2, word);
    if (std::strcmp(word, "TO") == 0 && !charclass::IsLetterOrDigit(LetterAfterWord(source, 2))) {
      // A range: the values numbered from the item before to the item after.
      if (!IsNumberedLoopValue(elementType)) RaiseInputError(3242, CurrentTypeTable().TypeName(elementType));
      source.GetChar();
      source.GetChar();
      status.EmitWords({dofor::kRangeMarker});
    } else {
      CompileBlock(ElementOrArrayOf(elementType), kModeBlankEnds);
    }
    ++count;
  }
  status.Word(head + 2) = static_cast<std::int32_t>(ElementSizeOf(elementType));
  status.Word(head + 3) = count;
  const std::int32_t record = status.Position();
  const int valueSize = static_cast<int>(ValueSizeOfType(elementType));
  const std::int32_t byReference = IsByReferenceLoopValue(elementType) ? 1 : 0;
  status.EmitWords(
      {codeword::kDoForNext, 0, codeword::kDoForEnd, 0, elementType, static_cast<std::int32_t>(ElementSizeOf(elementType)), valueSize, byReference});
  const int words = DoForRecordWords(SavedValueBytes(elementType, valueSize));
  for (int i = dofor::kFixedWords; i < words; ++i) status.EmitWords({0});
  status.Word(record + dofor::kBody) = status.Position();
  status.PushBlock(block::kDoFor, block::kIsLoop | block::kNeedsEnd, record, record + dofor::kExit);
}
