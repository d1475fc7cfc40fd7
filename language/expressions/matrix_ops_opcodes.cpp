/*
 * Runs the evaluator's matrix opcodes on the value stack: pushes, element references, arithmetic,
 * joins, conversions and stores. Operands sit at the top of the stack, with a possible assignment
 * target beneath them. RunBinary looks ahead in the code through AssignmentTarget; when the result
 * went straight into that variable, FinishResult removes the operands and steps pc past the store.
 * Otherwise the result becomes the new top, and the conversion and store opcodes run in their
 * turn. On entry pc points just past the current opcode.
 */
#include "language/expressions/matrix_ops_opcodes.h"

#include <cstring>

#include "core/messages/errors.h"
#include "language/expressions/complex_matrix_ops.h"
#include "language/expressions/expression_block.h"
#include "language/expressions/matrix_ops.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/scalar_rules.h"
#include "language/expressions/text_values.h"
#include "language/values/hash_value.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

namespace {

bool IsMatrixType(int typeId) {
  const int kind = CurrentTypeTable().Key(DereferenceType(typeId)).kind;
  // Relies on the kinds from kVector to kMatrix being consecutive.
  return kind >= typekind::kVector && kind <= typekind::kMatrix;
}

MATRIX* MatrixOf(const ValueCell& c) { return static_cast<MATRIX*>(c.value.object); }

int ResultType(const MATRIX* m) { return CurrentTypeTable().FindOrAdd(m->StorageMode(), m->ElementType()); }

// The element reference: its address typed by the element type, or, out
// of range, no value (reads give NA, stores error 613).
void ElementReference(ValueCell& cell, std::int32_t i, std::int32_t j, bool twoSubscripts) {
  MATRIX& m = RequireMatrix(MatrixOf(cell));
  // With two subscripts, storage other than rectangular is addressed as packed.
  void* at = twoSubscripts ? (m.StorageMode() == storagemode::kRectangular ? m.RectElement(i, j) : m.PackedElement(i, j))
                           : m.VectorElement(i);
  // m was taken from this cell, which from here on is turned into the reference itself.
  cell.ForgetOwner();
  if (at) {
    cell.typeId = m.ElementType();
    cell.value.object = at;
    // A temporary array's blocks stay until their level goes: nothing to pin.
    if (!m.IsTemporary()) cell.ownerArray = &m;
    return;
  }
  // Keeps the matrix, subscripts and name for a later report; type 0 marks the missing value, and
  // the second subscript is 0 for a vector.
  cell.outOfRange = {&m, i, twoSubscripts ? j : 0, m.Name()};
  cell.typeId = 0;
  cell.value.object = nullptr;
}

// One element of an in-line matrix, from a cell of the element type.
void StoreInline(MATRIX& m, std::int32_t row, std::int32_t column, const ValueCell& v) {
  // Rows and columns in the code words count from 0, RectElement from 1.
  void* at = m.RectElement(row + 1, column + 1);
  if (!at) ProgramBug(__FILE__, __LINE__);
  switch (m.ElementType()) {
    case typeid_::kInteger: std::memcpy(at, &v.value.integer, sizeof v.value.integer); break;
    case typeid_::kReal: std::memcpy(at, &v.value.real, sizeof v.value.real); break;
    case typeid_::kComplex: std::memcpy(at, v.value.complex, sizeof v.value.complex); break;
    case typeid_::kLabel: std::memcpy(at, v.value.label, sizeof v.value.label); break;
    case typeid_::kString: text::Store(static_cast<char*>(at), v.value.string); break;
    default: std::memcpy(at, &v.value.object, sizeof v.value.object); break;
  }
}

int StorageOfConversion(int code) {
  switch (code) {
    case op::kToSymmetric: return typekind::kSymmetric;
    case op::kToRectangular: return storagemode::kRectangular;
    case op::kToVector: return storagemode::kVector;
    // 0 means that the opcode is no conversion, which AssignmentTarget relies on.
    default: return 0;
  }
}

// Replaces the operands by the result; a result already assigned also
// takes the assignment's place.
void FinishResult(ValueCell* cells, int& sp, int operands, const std::int32_t*& pc, MATRIX* result, bool stored,
                  int words) {
  // With the target at 3 and operands at 4 and 5, the result lands at 4. If it is already stored,
  // sp drops once more to 3, where the store opcode would have left the target, and pc skips the
  // one or two words of conversion and store.
  sp -= operands - 1;
  if (stored) {
    --sp;
    pc += words;  // the assignment is done
  }
  cells[sp].typeId = ResultType(result);
  cells[sp].value.object = result;
}

// A two-operand operation: `make(target, &stored)` builds the result, into
// the variable assigned at once when there is one.
template <typename Make>
bool RunBinary(ValueCell* cells, int& sp, const std::int32_t*& pc, Make make) {
  int words = 0;
  bool stored = false;
  // The target is sought while the operands are still on the stack, and make must run before
  // FinishResult: its callers' lambdas read cells[sp - 1] through a reference to sp.
  MATRIX* target = AssignmentTarget(cells, sp, 2, pc, &words);
  MATRIX* r = make(target, &stored);
  FinishResult(cells, sp, 2, pc, r, stored, words);
  return true;
}

}  // namespace

MATRIX* AssignmentTarget(ValueCell* cells, int sp, int operands, const std::int32_t* pc, int* words) {
  // The code words first: they rule out most calls at once.
  const int converted = StorageOfConversion(pc[0]);
  *words = converted != 0 ? 2 : 1;
  // A conversion in between moves the store to the second word; both words are skipped together if
  // the result is stored directly.
  if (pc[*words - 1] != op::kStoreMatrix) return nullptr;
  // Two operands with sp = 5 put the target's cell at 3; an index below 0 means there is none.
  const int under = sp - operands;
  if (under < 0 || !IsMatrixType(cells[under].typeId)) return nullptr;
  MATRIX* target = MatrixOf(cells[under]);
  // When a conversion would be skipped, the target must have exactly the storage it converts to.
  // Without one, the fit is left to the operation.
  if (!target || (converted != 0 && converted != target->StorageMode())) return nullptr;
  return target;
}

bool RunMatrixOpcode(int code, ValueCell* cells, int& sp, const std::int32_t*& pc) {
  // Bound to the cell, not to the position: it still names the old top after sp changes.
  ValueCell& top = cells[sp];
  switch (code) {
    case op::kPushInlineMatrix: {
      // The matrix's address is embedded in the code words, so pc has to move past them.
      auto* m = static_cast<MATRIX*>(LoadPointer(pc));
      pc += ExpressionBlock::kPointerWords;
      if (sp + 1 >= ValueStack::kCells) RaiseError(1564, ValueStack::kCells);
      ValueCell& c = cells[++sp];
      // The cell may hold traces of an earlier value; a stale name or owner must not stay attached
      // to this matrix.
      c.outOfRange.name = nullptr;
      c.ForgetOwner();
      c.typeId = ResultType(m);
      c.value.object = m;
      return true;
    }
    case op::kStoreInlineElement: {
      // The matrix stays below the value, so after the drop it is on top again for the next
      // element.
      const std::int32_t row = *pc++, column = *pc++;
      StoreInline(RequireMatrix(MatrixOf(cells[sp - 1])), row, column, top);
      --sp;
      return true;
    }
    case op::kElementVector:
      ElementReference(cells[sp - 1], top.value.integer, 0, false);
      --sp;
      return true;
    case op::kElementRectangular:
    case op::kElementSymmetric:
      // Both subscripts are passed by value before the cell two below is overwritten.
      ElementReference(cells[sp - 2], cells[sp - 1].value.integer, top.value.integer, true);
      sp -= 2;
      return true;
    case op::kElementHash: {
      auto* hash = static_cast<HASH*>(cells[sp - 1].value.object);
      if (!hash) RaiseMissingObject();
      // The local pointer is still needed afterwards, because this line replaces the hash in the
      // cell by the element's address.
      cells[sp - 1].value.object = hash->FindOrAddKey(top.value.string);
      cells[sp - 1].ForgetOwner();
      // A temporary hash's blocks stay until their level goes.
      if (!hash->IsTemporary()) cells[sp - 1].ownerHash = hash;
      cells[sp - 1].typeId = hash->ElementType();
      --sp;
      return true;
    }
    case op::kAddMatrix:
    case op::kSubMatrix:
    case op::kElementProduct:
    case op::kElementQuotient: {
      const int operation = code == op::kAddMatrix         ? matop::kAdd
                            : code == op::kSubMatrix       ? matop::kSubtract
                            : code == op::kElementProduct  ? matop::kElementProduct
                                                           : matop::kElementQuotient;
      // Peeks without consuming. If the conversion opcode still runs, it leaves a result that is
      // already a vector uncopied.
      const bool asVector = *pc == op::kToVector;
      return RunBinary(cells, sp, pc, [&](MATRIX* target, bool* stored) {
        return CombineMatrices(MatrixOf(cells[sp - 1]), MatrixOf(top), operation, target, stored, asVector);
      });
    }
    case op::kJoinAcross:
    case op::kJoinDown:
    case op::kJoinDiagonal:
      return RunBinary(cells, sp, pc, [&](MATRIX* target, bool* stored) {
        // Depends on the three join opcodes being consecutive and in the order of the joinop
        // constants.
        return JoinMatrices(MatrixOf(cells[sp - 1]), MatrixOf(top), code - op::kJoinAcross, target, stored);
      });
    case op::kMulMatrix:
      return RunBinary(cells, sp, pc, [&](MATRIX* target, bool* stored) {
        return MultiplyMatrices(MatrixOf(cells[sp - 1]), MatrixOf(top), target, stored);
      });
    case op::kAddMatrixReal: case op::kAddRealMatrix: case op::kSubMatrixReal: case op::kSubRealMatrix:
    case op::kMulMatrixReal: case op::kMulRealMatrix: case op::kDivMatrixReal: case op::kElementPower: {
      const bool scalarFirst = code == op::kAddRealMatrix || code == op::kSubRealMatrix || code == op::kMulRealMatrix;
      MATRIX* m = MatrixOf(scalarFirst ? top : cells[sp - 1]);
      double x = scalarFirst ? cells[sp - 1].value.real : top.value.real;
      int operation = scalarop::kMultiply;
      if (code == op::kAddMatrixReal || code == op::kAddRealMatrix) operation = scalarop::kAdd;
      if (code == op::kSubMatrixReal || code == op::kSubRealMatrix) operation = scalarop::kSubtract;
      if (code == op::kElementPower) operation = scalarop::kPower;
      // Division becomes scaling by the reciprocal: x = 4 multiplies by 0.25.
      if (code == op::kDivMatrixReal) x = scalar::Divide(1.0, x);
      const bool asVector = *pc == op::kToVector;
      return RunBinary(cells, sp, pc, [&](MATRIX* target, bool* stored) {
        return ApplyScalar(m, x, operation, scalarFirst, target, stored, asVector);
      });
    }
    case op::kPowMatrix:
      return RunBinary(cells, sp, pc, [&](MATRIX* target, bool* stored) {
        return PowerMatrix(MatrixOf(cells[sp - 1]), top.value.integer, target, stored);
      });
    case op::kAddComplexMatrix:
    case op::kSubComplexMatrix:
      return RunBinary(cells, sp, pc, [&](MATRIX* target, bool* stored) {
        return CombineComplexMatrices(MatrixOf(cells[sp - 1]), MatrixOf(top), code == op::kSubComplexMatrix, target,
                                      stored);
      });
    case op::kMulComplexMatrix:
      return RunBinary(cells, sp, pc, [&](MATRIX* target, bool* stored) {
        return MultiplyComplexMatrices(MatrixOf(cells[sp - 1]), MatrixOf(top), target, stored);
      });
    case op::kMulComplexComplexMatrix:
    case op::kMulComplexMatrixComplex:
    case op::kDivComplexMatrixComplex: {
      const bool scalarFirst = code == op::kMulComplexComplexMatrix;
      const ValueCell& z = scalarFirst ? cells[sp - 1] : top;
      // Copied out of the cell, so taking the reciprocal for a division does not alter the stack.
      Complex factor{z.value.complex[0], z.value.complex[1]};
      if (code == op::kDivComplexMatrixComplex) factor = ComplexDivide({1.0, 0.0}, factor);
      MATRIX* m = MatrixOf(scalarFirst ? top : cells[sp - 1]);
      return RunBinary(cells, sp, pc,
                       [&](MATRIX* target, bool* stored) { return ScaleComplexMatrix(m, factor, target, stored); });
    }
    case op::kRealToMatrix: {
      MATRIX* m = MakeScalarMatrix(top.value.real);
      top.typeId = ResultType(m);
      top.value.object = m;
      return true;
    }
    case op::kToComplexMatrix:
    case op::kIntegerMatrixToReal: {
      MATRIX* m = MatrixOf(top);
      MATRIX* converted = code == op::kToComplexMatrix ? ComplexCopyOfReal(m) : RealCopyOfInteger(m);
      top.typeId = ResultType(converted);
      top.value.object = converted;
      return true;
    }
    case op::kToSymmetric:
    case op::kToRectangular:
    case op::kToVector: {
      const int kind = StorageOfConversion(code);
      MATRIX& m = RequireMatrix(MatrixOf(top));
      // The same matrix stays when it already has the wanted form. A transposed one is rebuilt
      // even when the kind agrees.
      if (m.StorageMode() == kind && !m.Transposed()) return true;
      MATRIX* converted = NewTemporaryMatrix(m.ElementType(), kind);
      StoreView(converted, MakeOperandView(&m));
      top.typeId = ResultType(converted);
      top.value.object = converted;
      return true;
    }
    case op::kStoreMatrix: {
      // Declines other operand types with the stack unchanged, leaving the opcode to the caller.
      if (!IsMatrixType(top.typeId) || !IsMatrixType(cells[sp - 1].typeId)) return false;
      MATRIX* target = MatrixOf(cells[sp - 1]);
      StoreView(target, MakeOperandView(MatrixOf(top)));
      // The target's cell, untouched, becomes the top.
      --sp;
      return true;
    }
    default: return false;
  }
}

void MakeResultPlain(ValueCell& result) {
  // INTEGER and REAL end most evaluations: no lookup.
  const int type = result.typeId;
  if (type <= 0 || type == typeid_::kInteger || type == typeid_::kReal || !IsMatrixType(type)) return;
  MATRIX* m = MatrixOf(result);
  // Just transposed REAL rectangles are rebuilt; other results keep their matrix.
  if (!m || !m->Transposed() || m->StorageMode() != storagemode::kRectangular ||
      m->ElementType() != typeid_::kReal)
    return;
  MATRIX* plain = NewTemporaryMatrix(typeid_::kReal, storagemode::kRectangular);
  StoreView(plain, MakeOperandView(m));
  // The type id stays valid, as the copy has the same storage mode and element type.
  result.value.object = plain;
}
