// FIX type name(dimensions): an array of the block with literal contents,
// read from the lines that follow the statement.
#include <cstdint>
#include <string>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/char_source_classes.h"
#include "core/text/char_source_number.h"
#include "language/compiler/compiler_status.h"
#include "language/compiler/data_cells.h"
#include "language/statements/control_statements.h"
#include "language/statements/fix_text_reader.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/statement_end.h"
#include "language/values/matrix_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"

namespace {

// Compiles a FIX statement and fills its array while compiling. CompileFix parses type, name and
// dimensions, finds or makes the array in a data cell of the block, dimensions it and then reads
// its contents from the lines below. Numbers pass through ReadFixedArrayValues, StoreFixedValue
// and ReadFixedValue; STRING and LABEL arrays go to the reader set by SetFixTextReader and are
// refused with error 1847 while none is set. All steps consume the same current source, so their
// order is the order of the input.
FixTextReader fixTextReader = nullptr;

bool IsText(int elementType) { return elementType == typeid_::kString || elementType == typeid_::kLabel; }

TextSource& Source() { return *Interpreter().currentSource; }

bool TwoDimensions(int kind) {
  return kind == typekind::kRectangular || kind == typekind::kSymmetric || kind == typekind::kPacked;
}

// An unsigned whole number written with digits.
std::int32_t ReadDimension(TextSource& source) {
  // The digit test comes before ReadNumber so that a sign, a name or an expression is refused here
  // with error 119.
  if (!charclass::IsDigit(source.PeekNonBlank())) RaiseInputError(119, std::string(1, static_cast<char>(source.PeekChar())));
  double real = 0;
  std::int32_t integer = 0;
  ReadNumber(source, real, integer, 1);
  return integer;
}

void ExpectCharacter(TextSource& source, char wanted) {
  if (source.PeekNonBlank() != wanted) RaiseInputError(120, std::string(1, wanted));
  source.GetChar();
}

// (n) or (rows,cols).
void ReadFixDimensions(TextSource& source, int kind, std::int32_t& rows, std::int32_t& cols) {
  if (source.PeekNonBlank() != '(') RaiseInputError(124);
  source.GetChar();
  rows = ReadDimension(source);
  // Kinds with one dimension keep this 1, and a comma after their first number then fails at the
  // closing parenthesis.
  cols = 1;
  if (TwoDimensions(kind)) {
    ExpectCharacter(source, ',');
    cols = ReadDimension(source);
  }
  ExpectCharacter(source, ')');
}

// The next number of the lines that follow; the end of the input before
// the array is full is an error.
double ReadFixedValue(TextSource& source) {
  // Line ends, commas and semicolons all just separate values, so a row may run over several
  // lines: "1,2;3" gives 1, 2 and 3.
  for (;;) {
    const int c = source.PeekNonBlank();
    if (c == '\n') {
      source.SkipLine(0);
      continue;
    }
    if (c == ';' || c == ',') {
      source.GetChar();
      continue;
    }
    if (c < 0) RaiseInputError(120, "a number");
    double real = 0;
    std::int32_t integer = 0;
    // A return of 1 means the number was read as an integer and sits in that variable; otherwise
    // it is in real.
    return ReadNumber(source, real, integer, 1) == 1 ? static_cast<double>(integer) : real;
  }
}

// Writes one element in place. An INTEGER element drops any fraction (2.7 is stored as 2), and a
// COMPLEX one takes two numbers in succession, so it uses up twice as many values.
void StoreFixedValue(void* at, int elementType, TextSource& source) {
  if (elementType == typeid_::kInteger) {
    *static_cast<std::int32_t*>(at) = static_cast<std::int32_t>(ReadFixedValue(source));
    return;
  }
  auto* values = static_cast<double*>(at);
  values[0] = ReadFixedValue(source);
  if (elementType == typeid_::kComplex) values[1] = ReadFixedValue(source);
}

// Rectangular arrays row by row; symmetric ones the lower triangle by
// rows; vectors in order.
void ReadFixedArrayValues(TextSource& source, MATRIX& array, int kind, int elementType) {
  // The triangle forms depend on rows alone: 3 rows take 1 + 2 + 3 = 6 values, where a rectangular
  // 3 by 3 array takes 9.
  const std::int32_t rows = array.Rows();
  const std::int32_t cols = array.Cols();
  if (kind == typekind::kRectangular) {
    for (std::int32_t i = 1; i <= rows; ++i)
      for (std::int32_t j = 1; j <= cols; ++j) StoreFixedValue(array.RectElement(i, j), elementType, source);
  } else if (kind == typekind::kSymmetric || kind == typekind::kPacked) {
    for (std::int32_t i = 1; i <= rows; ++i)
      for (std::int32_t j = 1; j <= i; ++j) StoreFixedValue(array.PackedElement(i, j), elementType, source);
  } else {
    for (std::int32_t i = 1; i <= rows; ++i) StoreFixedValue(array.VectorElement(i), elementType, source);
  }
}

}  // namespace

void SetFixTextReader(FixTextReader reader) { fixTextReader = reader; }

void CompileFix() {
  CompilerStatus& status = *CurrentCompiler();
  // FIX takes itself out of the statement count, which OPTION tests to see whether statements came
  // before it.
  --status.statementCount;
  TextSource& source = Source();
  if (EndsStatement(source.PeekNonBlank())) return;
  TypeTable& types = CurrentTypeTable();
  const int type = types.ParseTypeFrom(source);
  const int kind = type > 0 ? types.Key(type).kind : 0;
  // Only arrays take literal contents; anything else is left alone.
  if (kind < typekind::kVector || kind > typekind::kMatrix || EndsStatement(source.PeekNonBlank())) return;
  char buffer[TextSource::kNameLength + 1];
  if (!source.ReadName(buffer)) RaiseInputError(103);
  const std::string name = TrimmedName(buffer);
  const int elementType = types.Key(type).sub;
  const bool texts = IsText(elementType) && fixTextReader;
  if (elementType != typeid_::kReal && elementType != typeid_::kInteger && elementType != typeid_::kComplex &&
      !texts)
    RaiseError(1847, "FIX", types.TypeName(elementType));

  MATRIX* array = nullptr;
  SymbolEntry entry{};
  // A name already local to the block must have exactly this type; its array is then dimensioned
  // and filled anew. For such a symbol the object pointer holds a cell number, not an address.
  if (LookupSymbol(name.c_str(), &entry, symbolscope::kLocal)) {
    if (entry.code != symbolcode::kLocal || entry.typeId != type)
      RaiseSymbolTypeError(name.c_str(), entry.code, entry.typeId);
    const auto slot = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(entry.object));
    array = static_cast<MATRIX*>(CellPointer(status.Cell(slot), cellword::kValue));
  } else {
    const std::int32_t slot = status.AddDataCell(type);
    // The array is made in the permanent pool, and the cell refers to it both as its value and as
    // its own storage.
    array = static_cast<MATRIX*>(CreateValueOfType(kPoolPermanent, type));
    NameValueObject(array, type, name.c_str());
    std::int32_t* cell = status.Cell(slot);
    SetCellPointer(cell, cellword::kValue, array);
    SetCellPointer(cell, cellword::kOwnStorage, array);
    cell[cellword::kActualType] = type;
    DefineSymbol(name.c_str(), reinterpret_cast<void*>(static_cast<std::intptr_t>(slot)), symbolcode::kLocal, type,
                 symbolscope::kLocal);
  }
  std::int32_t rows = 0;
  std::int32_t cols = 1;
  ReadFixDimensions(source, kind, rows, cols);
  array->Dimension(rows, cols);
  if (texts) {
    // The reader skips the rest of the statement's line itself.
    fixTextReader(*array);
  } else {
    // The contents start on the line after the statement, so whatever else stands on this one is
    // dropped.
    source.SkipLine(0);
    ReadFixedArrayValues(source, *array, kind, elementType);
  }
  // The contents have used up the statement's line end, so one is put back for whoever reads on.
  source.UngetChar('\n');
}
