/*
 * Decides which opcode turns a value of one type into another, and which type two values can
 * share. ConversionCode first looks for the exact pair in a fixed table, then applies general
 * rules for arrays, related types and lists, so a table row wins over a rule. CommonType asks
 * ConversionCode in both directions and uses the table again when both are possible. Some rules
 * look up container types with FindOrAdd, so a question about types can add entries to the current
 * type table.
 */
#include "language/expressions/type_conversion.h"

#include "language/expressions/opcodes.h"
#include "language/values/declared_type_ids.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

namespace {

struct ConversionRow {
  int from, to, opcode;
  // Read by CommonType when each type converts to the other: true makes `to` the common type,
  // false makes it `from`. INTEGER to series has true and series to INTEGER false, so both rows
  // name the series.
  bool widerIsTo;
};

// Pairs are matched by exact type id. Other element types are left to the general rules of
// ConversionCode.
constexpr ConversionRow kConversionRows[] = {
    {typeid_::kConstantInteger, typeid_::kInteger, op::kIntegerConstant, true},
    {typeid_::kInteger, typeid_::kReal, op::kIntegerToReal, true},
    {typeid_::kInteger, typeid_::kComplex, op::kIntegerToComplex, true},
    {typeid_::kInteger, typeid_::kSeriesReal, op::kIntegerToSeries, true},
    {typeid_::kInteger, typeid_::kSeriesComplex, op::kIntegerToComplexSeries, true},
    {typeid_::kInteger, typeid_::kEquation, op::kIntegerToEquation, true},
    {typeid_::kLabel, typeid_::kString, op::kLabelToString, true},
    {typeid_::kString, typeid_::kLabel, op::kStringToLabel, false},
    {typeid_::kSeriesReal, typeid_::kInteger, op::kSeriesToInteger, false},
    {typeid_::kSeriesComplex, typeid_::kInteger, op::kSeriesToInteger, false},
    {typeid_::kReal, typeid_::kComplex, op::kRealToComplex, true},
    {typeid_::kSeriesReal, typeid_::kVectorReal, op::kSeriesToVector, true},
    {typeid_::kSeriesReal, typeid_::kMatrixReal, op::kSeriesToVector, true},
    {typeid_::kReal, typeid_::kVectorReal, op::kRealToMatrix, true},
    {typeid_::kReal, typeid_::kRectangularReal, op::kRealToMatrix, true},
    {typeid_::kReal, typeid_::kSymmetricReal, op::kRealToMatrix, true},
    {typeid_::kReal, typeid_::kMatrixReal, op::kRealToMatrix, true},
    {typeid_::kVectorReal, typeid_::kSymmetricReal, op::kToSymmetric, false},
    {typeid_::kRectangularReal, typeid_::kSymmetricReal, op::kToSymmetric, false},
    {typeid_::kMatrixReal, typeid_::kSymmetricReal, op::kToSymmetric, false},
    {typeid_::kVectorReal, typeid_::kRectangularReal, op::kToRectangular, true},
    {typeid_::kSymmetricReal, typeid_::kRectangularReal, op::kToRectangular, true},
    {typeid_::kRectangularReal, typeid_::kVectorReal, op::kToVector, false},
    {typeid_::kSymmetricReal, typeid_::kVectorReal, op::kToVector, false},
    {typeid_::kMatrixReal, typeid_::kVectorReal, op::kToVector, false},
    {typeid_::kVectorReal, typeid_::kMatrixComplex, op::kToComplexMatrix, true},
    {typeid_::kSymmetricReal, typeid_::kMatrixComplex, op::kToComplexMatrix, true},
    {typeid_::kRectangularReal, typeid_::kMatrixComplex, op::kToComplexMatrix, true},
    {typeid_::kMatrixReal, typeid_::kMatrixComplex, op::kToComplexMatrix, true},
    {typeid_::kMatrixInteger, typeid_::kMatrixReal, op::kIntegerMatrixToReal, true},
    {typeid_::kEquation, typeid_::kModel, op::kEquationToModel, true},
    {typeid_::kFrmlReal, typeid_::kModel, op::kFrmlToModel, true},
    {typeid_::kListAny, typeid_::kVectorAny, op::kListToVector, true},
    {typeid_::kVectorAny, typeid_::kListAny, op::kArrayToList, true},
    {typeid_::kRectangularAny, typeid_::kListAny, op::kArrayToList, true},
    {typeid_::kSymmetricAny, typeid_::kListAny, op::kArrayToList, true},
    {typeid_::kPackedAny, typeid_::kListAny, op::kArrayToList, true},
    {typeid_::kInteger, typeid_::kAny, op::kNothing, true},
    {typeid_::kReal, typeid_::kAny, op::kNothing, true},
    {typeid_::kComplex, typeid_::kAny, op::kNothing, true},
    {typeid_::kLabel, typeid_::kAny, op::kNothing, true},
    {typeid_::kString, typeid_::kAny, op::kNothing, true},
    {typeid_::kEquation, typeid_::kAny, op::kNothing, true},
    {typeid_::kSeriesReal, typeid_::kAny, op::kSeriesToInteger, true},
    {typeid_::kSeriesComplex, typeid_::kAny, op::kSeriesToInteger, true},
    {typeid_::kRectangularReal, typeid_::kMatrixReal, op::kNothing, false},
    {typeid_::kSymmetricReal, typeid_::kMatrixReal, op::kNothing, false},
    {typeid_::kVectorReal, typeid_::kMatrixReal, op::kNothing, false},
};

const ConversionRow* FindRow(int from, int to) {
  for (const ConversionRow& r : kConversionRows)
    if (r.from == from && r.to == to) return &r;
  return nullptr;
}

// An invalid id gives a key of -1 in every part, so TypeKind and TypeElement answer -1 instead of
// reading the table. The key is static because a reference to it is returned.
const TypeKey& KeyOf(int t) {
  static const TypeKey none{-1, -1, -1};
  const TypeTable& table = CurrentTypeTable();
  return table.IsValid(t) ? table.Key(t) : none;
}

// Returns 0 when the pair has no row, which lets the caller go on to the general rules. By address
// only a row with kNothing will do: any other opcode makes a new value, and the callee would not
// get the caller's storage.
int FromTable(int from, int to, bool byAddress) {
  const ConversionRow* row = FindRow(from, to);
  if (!row) return 0;
  if (!byAddress) return row->opcode;
  return row->opcode == op::kNothing ? kConvertByAddress : kConvertImpossible;
}

}  // namespace

int TypeKind(int t) { return KeyOf(t).kind; }
int TypeElement(int t) { return KeyOf(t).sub; }
bool IsArrayKind(int kind) { return kind >= typekind::kVector && kind <= typekind::kMatrix; }

bool TypesRelated(int a, int b) { return a == b || IsCompatible(a, b) || IsCompatible(b, a); }

// A reference type is unwrapped first: its sub is the form and its sub2 the type referred to.
// Forms 2 and 3 ask for an address, and other forms are treated like the plain type. A
// RECTANGULAR[REAL] for such a reference to MATRIX[REAL] gives kConvertByAddress, but a REAL gives
// kConvertImpossible, since its row would build a new matrix.
int ConversionCode(int from, int to) {
  bool byAddress = false;
  if (TypeKind(to) == typekind::kReference) {
    const int form = KeyOf(to).sub;
    byAddress = form == 2 || form == 3;
    to = KeyOf(to).sub2;
  }
  const int same = byAddress ? kConvertByAddress : kConvertNothing;
  if (from == to || from == typeid_::kAny || to == typeid_::kAny) return same;
  if (int code = FromTable(from, to, byAddress)) return code;
  const int fromKind = TypeKind(from), toKind = TypeKind(to);
  // Only the shape changes here, so the elements must be related or the target must take elements
  // of any type. A MATRIX target has no opcode in this block and goes on to the test of related
  // types.
  if (!byAddress && IsArrayKind(fromKind) && IsArrayKind(toKind) &&
      (TypesRelated(TypeElement(from), TypeElement(to)) || TypeElement(to) == typeid_::kAny)) {
    if (toKind == typekind::kVector) return op::kToVector;
    if (toKind == typekind::kRectangular) return op::kToRectangular;
    if (toKind == typekind::kSymmetric || toKind == typekind::kPacked) return op::kToSymmetric;
  }
  if (TypesRelated(from, to)) return same;
  // The rules below all build a new value, which cannot stand for the caller's storage.
  if (byAddress) return kConvertImpossible;
  TypeTable& types = CurrentTypeTable();
  if (IsArrayKind(toKind)) {
    const int element = TypeElement(to);
    if (TypesRelated(from, types.FindOrAdd(typekind::kList, element))) return op::kListToVector;
    if (toKind != typekind::kMatrix) {
      const int matrix = types.FindOrAdd(typekind::kMatrix, element);
      if (from == matrix) return kConvertNothing;
      // The row for a MATRIX of the same element serves the other array kinds. A SERIES[REAL]
      // wanted as RECTANGULAR[REAL] has no row of its own; if no earlier rule applies, the row to
      // MATRIX[REAL] gives kSeriesToVector.
      if (int code = FromTable(from, matrix, false)) return code;
    }
  }
  if (toKind == typekind::kList &&
      TypesRelated(from, types.FindOrAdd(typekind::kMatrix, TypeElement(to))))
    return op::kArrayToList;
  return kConvertImpossible;
}

// When only one direction converts, its target is the common type: INTEGER becomes REAL but REAL
// has no way to INTEGER, so the pair gives REAL.
int CommonType(int a, int b) {
  if (a == b) return a;
  const bool bToA = ConversionCode(b, a) != kConvertImpossible;
  const bool aToB = ConversionCode(a, b) != kConvertImpossible;
  if (bToA && !aToB) return a;
  if (aToB && !bToA) return b;
  // One-way cases have returned by now, so a false aToB means that neither direction converts.
  if (!aToB) return -1;
  // Two different array types that convert both ways meet in a RECTANGULAR, with the element type
  // taken from the first.
  if (IsArrayKind(TypeKind(a)) && IsArrayKind(TypeKind(b)))
    return CurrentTypeTable().FindOrAdd(typekind::kRectangular, TypeElement(a));
  if (const ConversionRow* row = FindRow(a, b)) return row->widerIsTo ? b : a;
  return -1;
}
