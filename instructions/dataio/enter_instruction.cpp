// ENTER: values written on the instruction's supplementary card into
// variables: a list of scalars, one array, or (VARYING) a vector sized to
// the card.
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/general_input.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "language/expressions/type_conversion.h"
#include "language/expressions/value_cell.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"

namespace {

// One list feeds both the enum of option indexes and the option rows of the declaration, so a row
// added or moved here changes both together.
#define ENTER_OPTIONS(X) \
  X(kOptVarying, "VAR", kSwitchOption, 0) \
  X(kOptEntries, "ENT", typeid_::kVarInteger, 0) \
  X(kOptSequence, "SEQ", typeid_::kInteger, 0)
ZOLT_OPTION_ENUM(EnterOption, ENTER_OPTIONS);

// Card values (packed by ValueSizeOfType of the element) into the
// array's first n elements in storage order.
void CopyCardValues(MATRIX& array, const void* values, std::int32_t n, int element) {
  // The card's values lie size bytes apart and the array's elements Stride() bytes apart. The two
  // can differ, so source and destination advance separately.
  const std::size_t size = ValueSizeOfType(element);
  auto* data = static_cast<unsigned char*>(array.Data());
  const std::size_t stride = static_cast<std::size_t>(array.Stride());
  for (std::int32_t k = 0; k < n; ++k) {
    unsigned char* at = data + static_cast<std::size_t>(k) * stride;
    const auto* from = static_cast<const unsigned char*>(values) + static_cast<std::size_t>(k) * size;
    // A string is cut to its slot and always ended with a zero byte: with a stride of 8,
    // "consumption" is stored as "consump".
    if (element == typeid_::kString) {
      std::strncpy(reinterpret_cast<char*>(at), reinterpret_cast<const char*>(from), stride - 1);
      at[stride - 1] = '\0';
    } else {
      // The smaller of the two sizes is copied, so the copy neither reads beyond the card's value
      // nor writes into the next element.
      std::memcpy(at, from, size < stride ? size : stride);
    }
  }
}

// Both array paths call this before they read the card, so a refused element type stops with 1847
// before any element or dimension has changed.
void RefuseElement(int element) {
  if (element == typeid_::kEquation || element == typeid_::kModel)
    RaiseError(1847, "ENTER", CurrentTypeTable().TypeName(element));
}

// The member of the cell to copy is picked by the variable's type, not the cell's own. The cell
// must therefore come from a field read as that type, which the types list in ExecuteENTER asks
// for.
void StoreCell(const InputVariable& v, const ValueCell& cell) {
  if (cell.typeId == 0) return;  // an omitted field leaves the variable
  switch (v.typeId) {
    case typeid_::kInteger: std::memcpy(v.object, &cell.value.integer, 4); break;
    case typeid_::kReal: std::memcpy(v.object, &cell.value.real, 8); break;
    case typeid_::kComplex: std::memcpy(v.object, cell.value.complex, 16); break;
    case typeid_::kLabel:
      // A label that fills all kLabelValueBytes has no zero byte to stop at, so strnlen bounds the
      // length. Shorter ones are padded with blanks by StoreLabelValue.
      StoreLabelValue(v.object, cell.value.label, strnlen(cell.value.label, kLabelValueBytes));
      break;
    case typeid_::kString: {
      char* text = static_cast<char*>(v.object);
      // A null string is stored as an empty one. strncpy writes no terminator when the text fills
      // its limit, hence the explicit last byte.
      std::strncpy(text, cell.value.string ? cell.value.string : "", kStringValueBytes - 1);
      text[kStringValueBytes - 1] = '\0';
      break;
    }
    default: RaiseError(1847, "ENTER", CurrentTypeTable().TypeName(v.typeId));
  }
}

}  // namespace

constexpr InstructionDeclaration kEnterDeclaration{
    kCodeEnter, "ENTER", {typeid_::kListOf, typeid_::kVariableAny}, ZOLT_OPTION_ROWS(ENTER_OPTIONS), {}};

void ExecuteENTER() {
  const std::vector<InputVariable> variables = ParameterVariables();
  if (variables.empty()) return;
  if (OptionSwitch(kOptVarying)) {
    if (variables.size() != 1 || TypeKind(variables[0].typeId) != typekind::kVector) RaiseError(1205, "ENTER");
    auto& vector = *static_cast<MATRIX*>(variables[0].object);
    const int element = CurrentTypeTable().Key(variables[0].typeId).sub;
    RefuseElement(element);
    std::int32_t count = 0;
    // The card is read before the vector is dimensioned because only the card tells the length:
    // three values give count 3, a 3 by 1 vector and 3 in ENTRIES.
    const void* values = ReadSupplementaryCard(0, count, element, true);
    vector.Dimension(count, 1);
    CopyCardValues(vector, values, count, element);
    StoreIntegerOption(kOptEntries, count);
    return;
  }
  // The first variable alone picks this path, and its array must stand alone. An array later in a
  // list of scalars is caught by the loop below, with the same error 1206.
  if (IsArrayKind(TypeKind(variables[0].typeId))) {
    if (variables.size() > 1) RaiseError(1206);
    auto& array = *static_cast<MATRIX*>(variables[0].object);
    const int element = array.ElementType();
    RefuseElement(element);
    std::int32_t rows = 0, cols = 0;
    array.GetData(&rows, &cols);
    const std::int32_t n = array.ElementCount();
    std::int32_t count = 0;
    const void* values = ReadSupplementaryCard(n, count, element, false);
    // If count comes back smaller than n, only the leading elements are replaced: 4 values for 6
    // elements leave the last two as they were.
    CopyCardValues(array, values, count < n ? count : n, element);
    return;
  }
  std::vector<int> types;
  for (const InputVariable& v : variables) {
    if (IsArrayKind(TypeKind(v.typeId))) RaiseError(1206);
    types.push_back(v.typeId);
  }
  // The list of types is closed by a 0, and cells gets one slot more than there are variables to
  // match it.
  types.push_back(0);
  // SEQUENCE counts from 1 but ReadCardFields from 0: 3 is passed on as 2, while an omitted, zero
  // or negative value starts at 0.
  const std::int32_t sequence = Interpreter().optionValues[kOptSequence].given ? OptionInteger(kOptSequence) : 0;
  std::vector<ValueCell> cells(variables.size() + 1);
  ReadCardFields(sequence > 0 ? sequence - 1 : 0, types.data(), cells.data());
  // Storing starts only after ReadCardFields has returned with all the cells, so no variable
  // changes while the card is being read.
  for (std::size_t k = 0; k < variables.size(); ++k) StoreCell(variables[k], cells[k]);
}
