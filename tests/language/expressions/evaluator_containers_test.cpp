// Lists, conversions between matrix element types, the series of a name,
// and arrays placed over storage that their owner later gives up.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/builtins/builtin_table.h"
#include "language/expressions/complex_matrix_ops.h"
#include "language/expressions/inline_matrix.h"
#include "language/values/list_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "language/values/value_kinds.h"
#include "tests/language/expressions/evaluator_fixture.h"

namespace {

// Checks how arrays, lists and series own, copy and share their storage. Variables are made by
// name with a type id, changed through compiled text or direct calls, and then inspected through
// the pointers kept from their creation. Many checks compare addresses or block counts, because
// equal values alone would not show whether storage was copied, moved or released. Errors are
// checked by the number they raise.
constexpr int kVectorIntegerId = 21, kSymmetricId = 16, kVectorRealId = 14;

class EvaluatorContainersTest : public EvaluatorValuesTest {
 protected:
  // Positions in a list start at 1. The cast holds only for lists whose elements are REAL, as
  // ElementAt returns an untyped address.
  static std::vector<double> Reals(LIST* l) {
    std::vector<double> out;
    for (int i = 1; i <= l->Count(); ++i) out.push_back(*static_cast<double*>(l->ElementAt(i)));
    return out;
  }
};

TEST_F(EvaluatorContainersTest, IntegerArraysWidenToRealAndRealOnesToComplex) {
  MATRIX* k = Var<MATRIX>("K", kVectorIntegerId);
  auto* x = static_cast<std::int32_t*>(k->Dimension(3, 1));
  x[0] = -2;
  x[1] = 0;
  x[2] = 2147483647;
  const ValueCell r = Run(BlockBuilder().Variable(k, kVectorIntegerId).Op(op::kIntegerMatrixToReal));
  auto* m = static_cast<MATRIX*>(r.value.object);
  ASSERT_EQ(m->StorageMode(), storagemode::kRectangular);
  ASSERT_EQ(m->Rows(), 3);
  const auto* y = static_cast<const double*>(m->Data());
  // 2147483647 has an exact double form, so the widened values can be compared with plain
  // equality.
  EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{-2, 0, 2147483647.0}));

  // A SYMMETRIC array keeps its kind and packed order.
  MATRIX* s = Var<MATRIX>("S", kSymmetricId);
  auto* p = static_cast<double*>(s->Dimension(2, 2));
  p[0] = 1;
  p[1] = 2;
  p[2] = 3;
  MATRIX* c = ComplexCopyOfReal(s);
  ASSERT_EQ(c->StorageMode(), s->StorageMode());
  // A 2 by 2 symmetric array stores three elements, not four. Each complex element takes two
  // doubles, real part first, so the copy is read as six doubles with zeros in the imaginary
  // places.
  ASSERT_EQ(c->ElementCount(), 3);
  const auto* z = static_cast<const double*>(c->Data());
  EXPECT_EQ(std::vector<double>(z, z + 6), (std::vector<double>{1, 0, 2, 0, 3, 0}));
}

TEST_F(EvaluatorContainersTest, ListsJoinRemoveAndGrow) {
  LIST* l = Var<LIST>("L", CurrentTypeTable().FindOrAdd(typekind::kList, typeid_::kReal));
  LIST* m = Var<LIST>("M", CurrentTypeTable().FindOrAdd(typekind::kList, typeid_::kReal));
  Compute("l = l + 1.0");
  Compute("l = l + ||2.0,1.0||");
  EXPECT_EQ(Reals(l), (std::vector<double>{1, 2, 1}));
  // Subtracting a value removes its first occurrence only: {1, 2, 1} less 1 leaves {2, 1}, not {2}
  // or {1, 2}.
  Compute("m = l - 1.0");
  EXPECT_EQ(Reals(m), (std::vector<double>{2, 1}));
  Compute("m = l + l");
  EXPECT_EQ(Reals(m), (std::vector<double>{1, 2, 1, 1, 2, 1}));
  Compute("m = m - l");  // one of each removed
  EXPECT_EQ(Reals(m), (std::vector<double>{1, 2, 1}));
  EXPECT_EQ(Reals(l), (std::vector<double>{1, 2, 1}));  // operands untouched
  // A position past the end grows the list; new elements are missing.
  Compute("l(5) = 5.0");
  // The count is checked before ElementAt is called, because ElementAt itself grows a list when
  // the position is past its end and would hide a wrong count.
  ASSERT_EQ(l->Count(), 5);
  EXPECT_TRUE(IsNA(*static_cast<double*>(l->ElementAt(4))));
  // Position 0 is treated differently by reads and stores: reading gives NA, while storing raises
  // 613 and does not grow the list.
  EXPECT_TRUE(IsNA(Compute("l(0)").value.real));
  EXPECT_EQ(RaisedNumber([&] { Compute("l(0) = 1.0"); }), 613);
  MATRIX* v = Var<MATRIX>("V", kVectorRealId);
  Compute("v = l");
  ASSERT_EQ(v->Rows(), 5);
  EXPECT_EQ(*static_cast<double*>(v->VectorElement(5)), 5.0);
}

TEST_F(EvaluatorContainersTest, ListsOfArraysHoldTheirOwnCopies) {
  const int vectorReal = kVectorRealId;
  LIST* l = Var<LIST>("LV", CurrentTypeTable().FindOrAdd(typekind::kList, vectorReal));
  MATRIX* v = Var<MATRIX>("W", vectorReal);
  Compute("w = ||1.0,2.0||");
  // New elements are empty arrays, ready to take a value.
  Compute("lv(2) = w");
  ASSERT_EQ(l->Count(), 2);
  auto* first = static_cast<MATRIX*>(l->ElementAt(1));
  auto* second = static_cast<MATRIX*>(l->ElementAt(2));
  EXPECT_EQ(first->ElementCount(), 0);
  ASSERT_EQ(second->ElementCount(), 2);
  // Different data addresses show that the assignment copied the elements of w instead of pointing
  // at them.
  EXPECT_NE(second->Data(), v->Data());
  // A copy of the list copies the arrays too.
  LIST* copy = l->Clone();
  Compute("w(1) = 9.0");
  *static_cast<double*>(second->VectorElement(2)) = 7.0;
  auto* copied = static_cast<MATRIX*>(copy->ElementAt(2));
  // Three separate arrays are told apart here. Changing w(1) to 9 leaves the list's element at 1,
  // and changing the list's second value to 7 leaves the clone's at 2.
  EXPECT_NE(copied->Data(), second->Data());
  EXPECT_EQ(*static_cast<double*>(second->VectorElement(1)), 1.0);
  EXPECT_EQ(*static_cast<double*>(copied->VectorElement(2)), 2.0);
}

TEST_F(EvaluatorContainersTest, TheSeriesOfANameIsFoundOrMade) {
  ValueCell made{};
  // The first call defines the series, which must then be found in the symbol table under the
  // upper-case name. The second call must return that same object, not make another.
  ASSERT_EQ(RaisedNumber([&] { made = Compute("%s(\"fresh\")"); }), 0);
  EXPECT_EQ(made.typeId, typeid_::kSeriesReal);
  SymbolEntry entry;
  ASSERT_TRUE(LookupSymbol("FRESH", &entry, 0));
  EXPECT_EQ(entry.typeId, typeid_::kSeriesReal);
  EXPECT_EQ(entry.object, made.value.object);
  EXPECT_EQ(Compute("%s(\"fresh\")").value.object, made.value.object);
  Var<double>("X", typeid_::kReal);
  // X already exists as a REAL variable, so it cannot serve as a series and 122 is raised.
  EXPECT_EQ(RaisedNumber([&] { Compute("%s(\"x\")"); }), 122);
  EXPECT_EQ(RaisedNumber([&] { Compute("%s(\"%seq\")"); }), 127);
}

TEST_F(EvaluatorContainersTest, AnOverlayOutlivingItsOwnersStorageIsRefused) {
  MATRIX* owner = Var<MATRIX>("OWNER", kVectorRealId);
  MATRIX* over = Var<MATRIX>("OVER", kVectorRealId);
  owner->Dimension(4, 1);
  // The overlay covers elements 2 and 3 of the owner. BorrowStorageOf ties it to the owner's
  // present storage, which is what lets Stale notice a later change.
  over->AttachData(2, 1, owner->VectorElement(2));
  over->SetAttached(true);
  ASSERT_TRUE(over->BorrowStorageOf(*owner));
  EXPECT_EQ(&RequireMatrix(over), over);
  owner->Dimension(4, 1);  // same count: the storage stays
  EXPECT_FALSE(over->Stale());
  // Going from 4 to 8 elements gives up the storage the overlay points into. Any use of the
  // overlay from here on must be refused, as its data address is no longer valid.
  owner->Dimension(8, 1);
  EXPECT_TRUE(over->Stale());
  EXPECT_EQ(RaisedNumber([&] { Compute("over(1)"); }), 615);
  // Placed anew it is usable again.
  over->AttachData(2, 1, owner->VectorElement(1));
  ASSERT_TRUE(over->BorrowStorageOf(*owner));
  EXPECT_FALSE(over->Stale());
  // Storage of a temporary array goes with its level: it cannot be borrowed.
  MATRIX* temp = MATRIX::Create(MemCurrentTempLevel());
  temp->Init(typeid_::kReal, storagemode::kVector);
  temp->Dimension(3, 1);
  EXPECT_FALSE(over->BorrowStorageOf(*temp));
}

TEST_F(EvaluatorContainersTest, ArraysOfListsCopyTheirLists) {
  const int listReal = CurrentTypeTable().FindOrAdd(typekind::kList, typeid_::kReal);
  const int vectorOfLists = CurrentTypeTable().FindOrAdd(typekind::kVector, listReal);
  MATRIX* a = Var<MATRIX>("A", vectorOfLists);
  MATRIX* b = Var<MATRIX>("B", vectorOfLists);
  a->Dimension(2, 1);
  Compute("a(2) = a(2) + 3.0");
  Compute("b = a");
  // This pointer is taken before a(2) changes again. If the two arrays shared a list, the 4 added
  // below would show up here too.
  auto* copied = static_cast<LIST*>(b->VectorElement(2));
  Compute("a(2) = a(2) + 4.0");
  EXPECT_EQ(Reals(copied), (std::vector<double>{3}));
  EXPECT_EQ(Reals(static_cast<LIST*>(a->VectorElement(2))), (std::vector<double>{3, 4}));
  const int blocks = MemPermBlockCount();
  a->Dimension(3, 1);  // the old lists are released, new ones made
  EXPECT_EQ(static_cast<LIST*>(a->VectorElement(2))->Count(), 0);
  // Two lists are replaced by three, so at most one more permanent block may be in use. Lists left
  // unreleased by the new dimension would push the count higher.
  EXPECT_LE(MemPermBlockCount(), blocks + 1);
}

TEST_F(EvaluatorContainersTest, SeriesInAGrowingListStayOutOfTheSeriesTable) {
  const int listOfSeries = CurrentTypeTable().FindOrAdd(typekind::kList, typeid_::kSeriesReal);
  LIST* l = Var<LIST>("LS", listOfSeries);
  const std::int32_t slots = SeriesTableCount();
  // The list's array moves as it grows past its first allocation.
  auto* first = static_cast<SERIES*>(l->ElementAt(2));
  EXPECT_EQ(first->elementType, typeid_::kReal);
  l->ElementAt(500);
  EXPECT_EQ(l->Count(), 500);
  // An unchanged slot count shows that creating and moving 500 series elements registered none of
  // them. An entry in the table would otherwise keep the address of an element that has moved.
  EXPECT_EQ(SeriesTableCount(), slots);
  EXPECT_EQ(static_cast<SERIES*>(l->ElementAt(500))->elementType, typeid_::kReal);
}

TEST_F(EvaluatorContainersTest, AnElementReferenceRecordsItsOwnerAndPlainValuesNone) {
  MATRIX* v = Var<MATRIX>("OWNEDV", kVectorRealId);
  v->Dimension(3, 1);
  const int listReal = CurrentTypeTable().FindOrAdd(typekind::kList, typeid_::kReal);
  LIST* l = Var<LIST>("OWNEDL", listReal);
  Compute("ownedl(2) = 1.0");
  const ValueCell inArray = Run(BlockBuilder().Variable(v, kVectorRealId).Integer(2).Op(op::kElementVector));
  // The result is a reference, the address of the element inside the array, so the cell must also
  // name the array whose storage it depends on.
  EXPECT_EQ(inArray.value.object, v->VectorElement(2));
  EXPECT_EQ(inArray.ownerArray, v);
  EXPECT_EQ(inArray.ownerList, nullptr);
  EXPECT_EQ(inArray.ownerSeries, nullptr);
  const ValueCell inList = Run(BlockBuilder().Variable(l, listReal).Integer(2).Op(op::kElementList));
  EXPECT_EQ(inList.value.object, l->ElementAt(2));
  EXPECT_EQ(inList.ownerList, l);
  EXPECT_EQ(inList.ownerArray, nullptr);
  // The next value in the same stack cell must not inherit the last owner.
  const ValueCell plain = Run(BlockBuilder().Real(2.5));
  EXPECT_EQ(plain.value.real, 2.5);
  EXPECT_EQ(plain.ownerArray, nullptr);
  EXPECT_EQ(plain.ownerList, nullptr);
  EXPECT_EQ(plain.ownerSeries, nullptr);
  // A temporary array's storage lasts as long as its level: no owner.
  MATRIX* temp = NewTemporaryMatrix(typeid_::kReal, storagemode::kVector);
  temp->Dimension(2, 1);
  EXPECT_EQ(Run(BlockBuilder().Variable(temp, kVectorRealId).Integer(1).Op(op::kElementVector)).ownerArray, nullptr);
}

}  // namespace
