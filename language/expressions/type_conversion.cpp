#include "language/expressions/type_conversion.h"

#include "language/expressions/opcodes.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

namespace {

struct ConversionRow {
  int from, to, opcode;
  bool widerIsTo;
};

// Type ids used below that the type table predefines.
constexpr int kIntegerConstant = 12, kFrmlReal = 13, kVector = 14, kRect = 15, kSym = 16,
              kSeries = 23, kComplexSeries = 24, kAny = 33, kMatrix = 36, kComplexMatrix = 37,
              kListAny = 391, kVectorAny = 393, kMatrixInteger = 401, kRectAny = 402, kSymAny = 403,
              kPackedAny = 404;

constexpr ConversionRow kRows[] = {
    {kIntegerConstant, 1, op::kIntegerConstant, true},
    {1, 2, op::kIntegerToReal, true},
    {1, 3, op::kIntegerToComplex, true},
    {1, kSeries, op::kIntegerToSeries, true},
    {1, kComplexSeries, op::kIntegerToComplexSeries, true},
    {1, 6, op::kIntegerToEquation, true},
    {4, 5, op::kLabelToString, true},
    {5, 4, op::kStringToLabel, false},
    {kSeries, 1, op::kSeriesToInteger, false},
    {kComplexSeries, 1, op::kSeriesToInteger, false},
    {2, 3, op::kRealToComplex, true},
    {kSeries, kVector, op::kSeriesToVector, true},
    {kSeries, kMatrix, op::kSeriesToVector, true},
    {2, kVector, op::kRealToMatrix, true},
    {2, kRect, op::kRealToMatrix, true},
    {2, kSym, op::kRealToMatrix, true},
    {2, kMatrix, op::kRealToMatrix, true},
    {kVector, kSym, op::kToSymmetric, false},
    {kRect, kSym, op::kToSymmetric, false},
    {kMatrix, kSym, op::kToSymmetric, false},
    {kVector, kRect, op::kToRectangular, true},
    {kSym, kRect, op::kToRectangular, true},
    {kRect, kVector, op::kToVector, false},
    {kSym, kVector, op::kToVector, false},
    {kMatrix, kVector, op::kToVector, false},
    {kVector, kComplexMatrix, op::kToComplexMatrix, true},
    {kSym, kComplexMatrix, op::kToComplexMatrix, true},
    {kRect, kComplexMatrix, op::kToComplexMatrix, true},
    {kMatrix, kComplexMatrix, op::kToComplexMatrix, true},
    {kMatrixInteger, kMatrix, op::kIntegerMatrixToReal, true},
    {6, 7, op::kEquationToModel, true},
    {kFrmlReal, 7, op::kFrmlToModel, true},
    {kListAny, kVectorAny, op::kListToVector, true},
    {kVectorAny, kListAny, op::kArrayToList, true},
    {kRectAny, kListAny, op::kArrayToList, true},
    {kSymAny, kListAny, op::kArrayToList, true},
    {kPackedAny, kListAny, op::kArrayToList, true},
    {1, kAny, op::kNothing, true},
    {2, kAny, op::kNothing, true},
    {3, kAny, op::kNothing, true},
    {4, kAny, op::kNothing, true},
    {5, kAny, op::kNothing, true},
    {6, kAny, op::kNothing, true},
    {kSeries, kAny, op::kSeriesToInteger, true},
    {kComplexSeries, kAny, op::kSeriesToInteger, true},
    {kRect, kMatrix, op::kNothing, false},
    {kSym, kMatrix, op::kNothing, false},
    {kVector, kMatrix, op::kNothing, false},
};
static_assert(sizeof kRows / sizeof kRows[0] == 48);

const ConversionRow* FindRow(int from, int to) {
  for (const ConversionRow& r : kRows)
    if (r.from == from && r.to == to) return &r;
  return nullptr;
}

const TypeKey& KeyOf(int t) {
  static const TypeKey none{-1, -1, -1};
  const TypeTable& table = CurrentTypeTable();
  return table.IsValid(t) ? table.Key(t) : none;
}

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
  if (!byAddress && IsArrayKind(fromKind) && IsArrayKind(toKind) &&
      (TypesRelated(TypeElement(from), TypeElement(to)) || TypeElement(to) == typeid_::kAny)) {
    if (toKind == typekind::kVector) return op::kToVector;
    if (toKind == typekind::kRectangular) return op::kToRectangular;
    if (toKind == typekind::kSymmetric || toKind == typekind::kPacked) return op::kToSymmetric;
  }
  if (TypesRelated(from, to)) return same;
  if (byAddress) return kConvertImpossible;
  TypeTable& types = CurrentTypeTable();
  if (IsArrayKind(toKind)) {
    const int element = TypeElement(to);
    if (TypesRelated(from, types.FindOrAdd(typekind::kList, element))) return op::kListToVector;
    if (toKind != typekind::kMatrix) {
      const int matrix = types.FindOrAdd(typekind::kMatrix, element);
      if (from == matrix) return kConvertNothing;
      if (int code = FromTable(from, matrix, false)) return code;
    }
  }
  if (toKind == typekind::kList &&
      TypesRelated(from, types.FindOrAdd(typekind::kMatrix, TypeElement(to))))
    return op::kArrayToList;
  return kConvertImpossible;
}

int CommonType(int a, int b) {
  if (a == b) return a;
  const bool bToA = ConversionCode(b, a) != kConvertImpossible;
  const bool aToB = ConversionCode(a, b) != kConvertImpossible;
  if (bToA && !aToB) return a;
  if (aToB && !bToA) return b;
  if (!aToB) return -1;
  if (IsArrayKind(TypeKind(a)) && IsArrayKind(TypeKind(b)))
    return CurrentTypeTable().FindOrAdd(typekind::kRectangular, TypeElement(a));
  if (const ConversionRow* row = FindRow(a, b)) return row->widerIsTo ? b : a;
  return -1;
}
