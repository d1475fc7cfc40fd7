/*
 * Turns evaluated card items into values of the type a reader wants. AddCardValues spreads lists
 * and arrays into elements and sends each one through ConvertCardValue, which either returns a
 * converted cell or raises error 122. The collected cells can then be packed by CardValueArray
 * into a plain temporary array, or read singly by CardEquation.
 */
#include "language/interpreter/card_values.h"

#include <cstring>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "language/expressions/list_expansion.h"
#include "language/expressions/series_elements.h"
#include "language/expressions/type_conversion.h"
#include "language/values/equation_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"

namespace {

// The types whose value is not an object pointer; the conversions below use this to keep numbers
// and texts apart from object addresses.
bool IsBasic(int t) {
  return t == typeid_::kInteger || t == typeid_::kReal || t == typeid_::kComplex || t == typeid_::kLabel ||
         t == typeid_::kString;
}

// The element type that an Element/Array form stands for, else t.
int WantedElement(int t) { return DereferenceType(t); }

[[noreturn]] void RaiseMismatch(int found, int wanted) {
  const TypeTable& types = CurrentTypeTable();
  RaiseError(122, types.TypeName(found), types.TypeName(wanted), "");
}

}  // namespace

bool OmissibleElement(int t) {
  const int e = WantedElement(t);
  return e == typeid_::kInteger || !IsBasic(e);
}

// The cases run from exact match to loosest relation, and the first that fits returns. The series
// and equation cases must stand before the switch, whose default refuses a basic type paired with
// an object type.
ValueCell ConvertCardValue(const ValueCell& cell, int t) {
  const int wanted = WantedElement(t);
  if (cell.typeId == wanted || wanted == typeid_::kAny) return cell;
  // The test for a positive id keeps out cells without a value (0) and arrays being expanded
  // (negative). Basic wanted types are left out because a reference holds an address, which would
  // be misread as the number itself.
  if (!IsBasic(wanted) && cell.typeId > 0 && DereferenceType(cell.typeId) == wanted) {
    // A reference field (an EQUATION or a SERIES that may be made on first
    // use) evaluates to a reference: its object is the value.
    ValueCell object = cell;
    object.typeId = wanted;
    return object;
  }
  if (cell.typeId == typeid_::kInteger && (wanted == typeid_::kSeriesReal || wanted == typeid_::kSeriesComplex)) {
    // A series by its number; none (and the TO of a list) keeps the number.
    ValueCell series = cell;
    SeriesFromNumber(series, wanted == typeid_::kSeriesComplex);
    series.typeId = wanted;
    return series;
  }
  if (cell.typeId == typeid_::kInteger && wanted == typeid_::kEquation) {
    // An equation by its number, as a card read from text takes it.
    ValueCell equation{};
    equation.typeId = wanted;
    equation.value.object = EquationByNumber(cell.value.integer);
    return equation;
  }
  if (wanted == typeid_::kInteger && (cell.typeId == typeid_::kSeriesReal || cell.typeId == typeid_::kSeriesComplex)) {
    // A series where a number is wanted gives its number (regressor lists).
    ValueCell number = cell;
    SeriesToNumber(number);
    return number;
  }
  // Starts zeroed, so the owner pointers are null unless a case below copies them.
  ValueCell out{};
  out.typeId = wanted;
  switch (wanted) {
    case typeid_::kReal:
      if (cell.typeId != typeid_::kInteger) break;
      // INTEGER 3 becomes REAL 3.0; no other type converts to REAL here.
      out.value.real = cell.value.integer;
      return out;
    case typeid_::kComplex:
      // Fills the real part only, the imaginary part being set to 0 below: REAL 2.5 gives (2.5,
      // 0).
      if (cell.typeId == typeid_::kInteger) out.value.complex[0] = cell.value.integer;
      else if (cell.typeId == typeid_::kReal) out.value.complex[0] = cell.value.real;
      else break;
      out.value.complex[1] = 0;
      return out;
    default:
      // Objects convert only between related types. The address stays the same and the owners go
      // with it, so that a caller can still pin the storage holding the element.
      if (IsBasic(wanted) || IsBasic(cell.typeId) || !TypesRelated(cell.typeId, wanted)) break;
      out.value.object = cell.value.object;
      out.ownerSeries = cell.ownerSeries;
      out.ownerArray = cell.ownerArray;
      out.ownerList = cell.ownerList;
      out.ownerHash = cell.ownerHash;
      return out;
  }
  // Reached by each break above, when no conversion applies.
  RaiseMismatch(cell.typeId, wanted);
}

void AddCardValues(const ValueCell& result, int t, bool expandArrays, std::vector<ValueCell>& out) {
  // Ids of 0 and below are not looked up in the type table and count as kind 0, which is neither a
  // list nor an array.
  const int kind = result.typeId > 0 ? TypeKind(result.typeId) : 0;
  // A list spreads whatever expandArrays says, unless the reader wants a list itself; an array
  // needs the flag as well. A list of three INTEGERs read as REAL appends three REAL cells.
  const bool list = kind == typekind::kList && TypeKind(WantedElement(t)) != typekind::kList;
  const bool array = expandArrays && IsArrayKind(kind) && !IsArrayKind(TypeKind(WantedElement(t)));
  if (result.typeId == kExpandingArrayType || list || array) {
    ValueCell whole = result;
    // A cell already being handed out element by element must not be started again.
    if (whole.typeId != kExpandingArrayType) BeginListExpansion(whole);
    ValueCell element{};
    while (NextListElement(element)) out.push_back(ConvertCardValue(element, t));
    return;
  }
  out.push_back(ConvertCardValue(result, t));
}

// Elements lie one after another at the size of the wanted type, objects as pointers. Three
// INTEGER cells take 4 bytes each plus a zeroed fourth element, 16 bytes in all, and an empty
// vector still gives one zeroed element.
void* CardValueArray(const std::vector<ValueCell>& cells, int t) {
  const int e = WantedElement(t);
  const std::size_t size = IsBasic(e) ? ValueSizeOfType(e) : sizeof(void*);
  char* data = static_cast<char*>(MemAllocTemp(cells.size() + 1, static_cast<long>(size)));
  // The zero fill makes the end element and also ends the strings copied below.
  std::memset(data, 0, (cells.size() + 1) * size);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    char* at = data + i * size;
    const ValueCell& c = cells[i];
    switch (e) {
      case typeid_::kInteger: std::memcpy(at, &c.value.integer, sizeof c.value.integer); break;
      case typeid_::kReal: std::memcpy(at, &c.value.real, sizeof c.value.real); break;
      case typeid_::kComplex: std::memcpy(at, c.value.complex, sizeof c.value.complex); break;
      case typeid_::kLabel: std::memcpy(at, c.value.label, sizeof c.value.label); break;
      case typeid_::kString:
        // Copies at most size - 1 characters, so the last byte stays zero and a longer text is
        // cut. A cell that is not a STRING leaves an empty text.
        if (c.typeId == typeid_::kString && c.value.string) std::strncpy(at, c.value.string, size - 1);
        break;
      default: std::memcpy(at, &c.value.object, sizeof c.value.object); break;
    }
  }
  return data;
}

// Any type other than 0 and INTEGER is taken to hold an EQUATION address, so the cell should have
// been converted to the equation type first.
EQUATION* CardEquation(const ValueCell& cell) {
  if (cell.typeId == 0) return nullptr;
  if (cell.typeId == typeid_::kInteger) return EquationByNumber(cell.value.integer);
  return static_cast<EQUATION*>(cell.value.object);
}
