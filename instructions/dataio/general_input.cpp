/*
 * Moves values from a table reader into the storage of variables, one item at a time. ReadAll
 * drives a statement: it restarts the reader's items, then calls ReadVariable for a vector whose
 * length the data decides, or ReadValue for each variable in turn. ReadValue hands an array to
 * ReadArrayValues, which calls ReadValue again for its elements, and the code of a failed item
 * passes back up unchanged. These methods share one reader whose position moves as they read, so
 * the order of calls is the order of the data.
 */
#include "instructions/dataio/general_input.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/string_helpers.h"
#include "dataio/table_read.h"
#include "language/expressions/type_conversion.h"
#include "language/interpreter/field_text.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/matrix_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"

namespace {

// A plain name: a letter or %, then letters, digits, _ and %.
bool IsPlainName(const std::string& text) {
  // The casts matter: isalpha and isalnum are undefined for negative values, which a plain char
  // above 127 can be.
  if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '%')) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '%') return false;
  return true;
}

// Bytes of one value of a type that can be read item by item; 0 for any
// other type.
std::size_t ElementBytes(int typeId) {
  // These are the scalar types ReadValue has a case for. A type added there must be added here too
  // before a variable-length vector can hold it.
  switch (typeId) {
    case typeid_::kInteger: case typeid_::kReal: case typeid_::kComplex: case typeid_::kLabel:
    case typeid_::kString:
      return ValueSizeOfType(typeId);
    default: return 0;
  }
}

}  // namespace

// A symbol that is already a variable is used as it is, with object pointing at its own storage.
// Otherwise a plain name becomes a REAL, so merely naming a new variable creates it, even if the
// read then fails.
InputVariable InputVariableOfParameter(int k) {
  InputVariable v;
  v.name = ParameterText(k);
  char name[kNameLength + 1] = {};
  // The name is cut to kNameLength characters for lookup and creation, and the zeroed extra byte
  // keeps it terminated. v.name keeps the full text.
  std::strncpy(name, v.name.c_str(), kNameLength);
  SymbolEntry entry{};
  if (LookupSymbol(name, &entry, symbolscope::kNormal) && IsVariableCode(entry.code)) {
    v.typeId = entry.typeId;
    v.object = entry.object;
  } else if (IsPlainName(v.name)) {
    v.typeId = typeid_::kReal;
    v.object = FindOrCreateVariable(name, typeid_::kReal);
  } else {
    RaiseError(111, v.name, "");
  }
  return v;
}

// Writes exactly kLabelValueBytes bytes and no terminator, so the destination must have that much
// room: "GDP" becomes GDP and 13 blanks.
void StoreLabelValue(void* destination, const char* text, std::size_t length) {
  char label[kLabelValueBytes];
  std::memset(label, ' ', sizeof label);
  std::memcpy(label, text, length < kLabelValueBytes ? length : kLabelValueBytes);
  std::memcpy(destination, label, sizeof label);
}

std::vector<InputVariable> ParameterVariables() {
  std::vector<InputVariable> variables;
  // Stops at the first parameter without a type, so any after an omitted one are not looked at.
  for (int k = 1; k <= Interpreter().parameterCount && Parameter(k).type != 0; ++k)
    variables.push_back(InputVariableOfParameter(k));
  return variables;
}

// Each pass asks the reader for one item, and the destination is written only when the code is
// kItemRead, so a failed item leaves the old value. For an array stopAtLineEnd has no effect.
int GeneralInput::ReadValue(void* destination, int typeId, bool stopAtLineEnd) {
  if (IsArrayKind(TypeKind(typeId))) return ReadArrayValues(*static_cast<MATRIX*>(destination));
  for (;;) {
    int code;
    switch (typeId) {
      case typeid_::kInteger: {
        int v = 0;
        code = reader_.ReadInteger(v);
        if (code == kItemRead) {
          const std::int32_t x = v;
          // The destination is raw storage, such as the byte buffer of ReadVariable, so the value
          // is copied as bytes rather than assigned through a typed pointer.
          std::memcpy(destination, &x, sizeof x);
        }
        break;
      }
      case typeid_::kReal: {
        double v = 0;
        code = reader_.ReadReal(v);
        if (code == kItemRead) std::memcpy(destination, &v, sizeof v);
        break;
      }
      case typeid_::kComplex: {
        double v[2] = {0, 0};
        code = reader_.ReadComplex(v);
        if (code == kItemRead) std::memcpy(destination, v, sizeof v);
        break;
      }
      case typeid_::kLabel: {
        std::string text;
        code = reader_.ReadLabel(text);
        if (code == kItemRead) StoreLabelValue(destination, text.data(), text.size());
        break;
      }
      case typeid_::kString: {
        std::string text;
        code = reader_.ReadString(text);
        if (code == kItemRead) {
          // Longer text is cut to leave one byte for the terminator.
          const std::size_t n = text.size() < kStringValueBytes - 1 ? text.size() : kStringValueBytes - 1;
          std::memcpy(destination, text.data(), n);
          static_cast<char*>(destination)[n] = '\0';
        }
        break;
      }
      default:
        RaiseError(1847, "INPUT/READ", CurrentTypeTable().TypeName(typeId));
    }
    // With lines "1 2" and "3" and three integers wanted, the third call meets the end of the
    // first line, moves on and returns 3. With stopAtLineEnd it would return kItemEndOfLine
    // instead.
    if (code != kItemEndOfLine || stopAtLineEnd) return code;
    reader_.NextLine();
  }
}

void GeneralInput::SelectMatrixNamed(const std::string& name, int& rows, int& cols) {
  // The order counts: FindSheet looks for the name set just before, and the items and size are
  // those of the sheet then selected.
  reader_.SetSheetName(name.c_str());
  const int sheet = reader_.FindSheet();
  if (sheet < 0 || !reader_.SelectSheet(sheet)) RaiseError(1851, name);
  reader_.LoadItems();
  rows = cols = 0;
  reader_.GetSheetSize(rows, cols);
}

void GeneralInput::SelectNamedMatrix(MATRIX& array) {
  const std::string name = TrimRight(array.Name(), 0);
  int rows = 0, cols = 0;
  SelectMatrixNamed(name, rows, cols);
  // Shapes are checked before Dimension is called, so a refused matrix leaves the array's
  // dimensions alone. A vector takes 1 by 5 or 5 by 1 but not 2 by 5; the packed modes take 3 by 3
  // but not 3 by 4.
  switch (array.StorageMode()) {
    case storagemode::kRectangular: array.Dimension(rows, cols); break;
    case storagemode::kVector:
      // A row or a column.
      if (rows > 1 && cols > 1) RaiseError(606, static_cast<long>(rows), static_cast<long>(cols));
      array.Dimension(rows, cols);
      break;
    default:
      if (rows != cols) RaiseError(603, static_cast<long>(rows), static_cast<long>(cols), name, "square");
      array.Dimension(rows, rows);
  }
}

void GeneralInput::WarnAboutUpperTriangle(MATRIX& array, std::int32_t rows) {
  // Element (i, j) of the file's matrix, from 1, and its text.
  const auto cell = [&](std::int32_t i, std::int32_t j) {
    // Elements count from 1 and the reader's cells from 0: with topRow and leftColumn at 0,
    // element (2, 1) is the cell in row 1, column 0.
    reader_.GetCell(reader_.topRow + i - 1, reader_.leftColumn + j - 1);
    return reader_.value;
  };
  const auto text = [](double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return IsNA(v) ? std::string("NA") : std::string(buffer);
  };
  for (std::int32_t i = 1; i <= rows; ++i)
    for (std::int32_t j = i + 1; j <= rows; ++j) {
      const double lower = cell(j, i), upper = cell(i, j);
      // Two missing values count as equal whatever == says of them. One missing against a number
      // is a difference.
      if (upper == lower || (IsNA(upper) && IsNA(lower))) continue;
      ReportWarning(3360, TrimRight(array.Name(), 0), static_cast<long>(i), static_cast<long>(j), text(upper),
                    static_cast<long>(j), static_cast<long>(i), text(lower));
      return;
    }
}

int GeneralInput::ReadArrayValues(MATRIX& array) {
  if (mode_ == kNamedMatrices) {
    SelectNamedMatrix(array);
    // An empty matrix has no items to ask for, so it counts as read.
    if (array.ElementCount() == 0) return kItemRead;
  }
  std::int32_t rows = 0, cols = 0;
  array.GetData(&rows, &cols);
  const int element = array.ElementType();
  const int storage = array.StorageMode();
  // A matrix's rows are as wide as the table; a vector's elements run on
  // from line to line after each line's last cell.
  struct PaddedRows {
    ETableRead& reader;
    // Runs on each return below, so a failed item in the middle of a matrix does not leave padding
    // switched on for the next variable.
    ~PaddedRows() { reader.PadItemRows(false); }
  } padded{reader_};
  // In binary mode a rectangular array skips this row-by-row order and is filled in storage order
  // by the last loop.
  if (storage == storagemode::kRectangular && mode_ != kBinary) {
    reader_.PadItemRows(true);
    for (std::int32_t i = 1; i <= rows; ++i) {
      for (std::int32_t j = 1; j <= cols; ++j)
        if (const int code = ReadValue(array.RectElement(i, j), element, false); code != kItemRead) return code;
      // By lines, cells left over are dropped: with 3 columns and 5 cells on a line, the last two
      // are skipped. In the other modes the line goes on and only the item is ended.
      if (mode_ == kLines) reader_.NextLine();
      else reader_.EndItem();
    }
    return kItemRead;
  }
  if (storage != storagemode::kVector && storage != storagemode::kRectangular &&
      (mode_ == kLines || mode_ == kNamedMatrices)) {
    reader_.PadItemRows(true);
    // The lower triangle, a line per row (of a named matrix, its square).
    for (std::int32_t i = 1; i <= rows; ++i) {
      // Row i takes i cells, so 3 rows read 1, 2 and 3. NextLine then passes over the rest of the
      // line, which for a named square matrix is its upper triangle.
      for (std::int32_t j = 1; j <= i; ++j)
        if (const int code = ReadValue(array.PackedElement(i, j), element, false); code != kItemRead) return code;
      reader_.NextLine();
    }
    if (mode_ == kNamedMatrices && storage == typekind::kSymmetric) WarnAboutUpperTriangle(array, rows);
    return kItemRead;
  }
  auto* data = static_cast<unsigned char*>(array.Data());
  const std::int32_t n = array.ElementCount();
  // Vectors in each mode come here, as do binary matrices and packed ones in free text. Stride()
  // gives the step from one element to the next.
  for (std::int32_t k = 0; k < n; ++k)
    if (const int code = ReadValue(data + static_cast<std::size_t>(k) * array.Stride(), element, false);
        code != kItemRead)
      return code;
  return kItemRead;
}

void GeneralInput::ReadVariable(const std::vector<InputVariable>& variables, int varying) {
  if (variables.size() != 1 || TypeKind(variables[0].typeId) != typekind::kVector) RaiseError(1205, instruction_);
  auto& vector = *static_cast<MATRIX*>(variables[0].object);
  const int element = CurrentTypeTable().Key(variables[0].typeId).sub;
  const std::size_t bytes = ElementBytes(element);
  // Checked before any reading, since a size of 0 would leave ReadValue no room to write and would
  // divide by zero in the count below.
  if (!bytes) RaiseError(1847, "INPUT/READ", CurrentTypeTable().TypeName(element));
  std::vector<unsigned char> values;
  values.reserve(100 * bytes);
  std::vector<unsigned char> one(bytes);
  const bool oneLine = varying == kOneLine;
  for (;;) {
    // The length is unknown until the reader stops, so values gather in a packed buffer first. Any
    // code but kItemRead ends the list without an error, and no values at all gives a vector of 0
    // rows.
    if (ReadValue(one.data(), element, oneLine) != kItemRead) break;
    values.insert(values.end(), one.begin(), one.end());
    if (oneLine && element == typeid_::kString) break;
  }
  // 24 bytes of 8-byte reals make a count of 3.
  const auto count = static_cast<std::int32_t>(values.size() / bytes);
  vector.Dimension(count, 1);
  for (std::int32_t k = 0; k < count; ++k)
    std::memcpy(vector.VectorElement(k + 1), values.data() + static_cast<std::size_t>(k) * bytes, bytes);
}

int GeneralInput::ReadAll(const std::vector<InputVariable>& variables, bool quiet, int varying) {
  // With no variables this succeeds at once and the reader does not move.
  if (variables.empty()) return 1;
  if (!reader_.RestartItems()) {
    if (quiet) return 0;
    RaiseError(1839, 0L);
  }
  if (varying != kFixed) {
    // quiet plays no part here: running out of data just ends the vector, so the result is 1 even
    // when nothing was read.
    ReadVariable(variables, varying);
  } else {
    for (std::size_t k = 0; k < variables.size(); ++k) {
      if (mode_ == kNamedMatrices && !IsArrayKind(TypeKind(variables[k].typeId))) {
        // A scalar is the file's 1 by 1 matrix of its name.
        int rows = 0, cols = 0;
        SelectMatrixNamed(UpperCaseCopy(variables[k].name.c_str()), rows, cols);
        if (rows != 1 || cols != 1) RaiseError(605, 1L, 1L, static_cast<long>(rows), static_cast<long>(cols));
      }
      if (ReadValue(variables[k].object, variables[k].typeId, false) == kItemRead) {
        reader_.EndItem();
        continue;
      }
      // Variables before the failing one keep their new values. If the third of three fails, the
      // first two are already set and the error reports position 2.
      if (quiet) return 0;
      RaiseError(1839, static_cast<long>(k));
    }
  }
  // Drops what is left of the last line, so further reading starts on a fresh one. A quiet failure
  // returns before this.
  reader_.NextLine();
  return 1;
}
