// MATRIX values: dimensions by storage kind, element addresses and names,
// what redimensioning keeps, the access checks and real copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/text/na_value.h"
#include "language/values/value_factory.h"
#include "tests/language/values/container_fixture.h"

namespace {

using MatrixValueTest = ContainerTest;

// Ids the factory test ties to a storage mode and an element type: 14, 15 and 16 are modes 1, 2
// and 3 over reals (type 2), and 20 is mode 1 over type 5.
constexpr int kVectorReal = 14, kRectReal = 15, kSymReal = 16, kVectorString = 20;

TEST_F(MatrixValueTest, TheFactoryMakesMatricesOfTheTypesKind) {
  struct Case {
    int typeId, mode, element;
  };
  // TypeOf(mode, element) builds an id from the same two numbers that the matrix then reports, so
  // TypeOf(4, 1) must give mode 4 and element type 1.
  for (const Case& c : {Case{kVectorReal, 1, 2}, Case{kRectReal, 2, 2}, Case{kSymReal, 3, 2},
                        Case{TypeOf(4, 1), 4, 1}, Case{TypeOf(5, 3), 5, 3}, Case{kVectorString, 1, 5}}) {
    MATRIX* m = Perm(c.typeId);
    EXPECT_EQ(m->StorageMode(), c.mode) << c.typeId;
    EXPECT_EQ(m->ElementType(), c.element) << c.typeId;
    EXPECT_EQ(m->Stride(), static_cast<int>(ValueSizeOfType(c.element)));
    // A new matrix has no data block until Dimension is called.
    EXPECT_EQ(m->Data(), nullptr);
    EXPECT_FALSE(m->IsTemporary());
    delete m;
  }
  // As an element of another container, a matrix takes the size of the matrix object, not of its
  // data.
  EXPECT_EQ(ValueSizeOfType(kRectReal), MatrixValueBytes());
  EXPECT_TRUE(Temp(kVectorReal)->IsTemporary());
}

TEST_F(MatrixValueTest, DimensionsGiveTheElementCountOfTheStorageKind) {
  struct Case {
    int typeId, rows, cols, wantRows, wantCols, count;
  };
  // A symmetric 4 x 4 stores 4 * 5 / 2 = 10 elements. Mode 4 counts by rows alone, so 3 x 0 still
  // has 3 * 4 / 2 = 6, while a vector without rows or columns has none.
  const Case cases[] = {
      {kVectorReal, 1, 5, 5, 1, 5},    // a 1 x n vector is n x 1
      {kVectorReal, 4, 1, 4, 1, 4},   {kVectorReal, 0, 3, 0, 3, 0},  // no elements
      {kVectorReal, 3, 0, 3, 0, 0},   {kRectReal, 3, 4, 3, 4, 12},
      {kSymReal, 4, 4, 4, 4, 10},     {TypeOf(4, 2), 3, 0, 3, 0, 6},
  };
  for (const Case& c : cases) {
    MATRIX* m = Perm(c.typeId);
    m->Dimension(c.rows, c.cols);
    EXPECT_EQ(m->Rows(), c.wantRows) << c.typeId << " " << c.rows << "x" << c.cols;
    EXPECT_EQ(m->Cols(), c.wantCols);
    EXPECT_EQ(m->ElementCount(), c.count);
    // Every case has real elements, hence 8 bytes each.
    EXPECT_EQ(m->DataBytes(), static_cast<std::size_t>(c.count) * 8);
    const double* x = static_cast<const double*>(m->Data());
    // New real storage starts as NA. With a count of 0 the loop never touches the pointer,
    // whatever it is.
    for (int k = 0; k < c.count; ++k) EXPECT_TRUE(IsNA(x[k]));
    delete m;
  }
  MATRIX* m = Perm(kRectReal);
  // A negative dimension and a null matrix raise the same error number.
  EXPECT_EQ(RaisedNumber([m] { m->Dimension(-1, 2); }), 615);
  EXPECT_EQ(RaisedNumber([] { RequireMatrix(nullptr); }), 615);
  delete m;
}

TEST_F(MatrixValueTest, ElementAddressesFollowTheStorageLayout) {
  MATRIX* r = Perm(kRectReal);
  auto* x = static_cast<char*>(r->Dimension(3, 2));
  // Column-major: (i, j) at (j-1)*rows + (i-1).
  struct Case {
    int i, j;
    long offset;  // -1: outside
  };
  for (const Case& c : {Case{1, 1, 0}, Case{3, 1, 2}, Case{1, 2, 3}, Case{3, 2, 5}, Case{4, 1, -1},
                        Case{0, 1, -1}, Case{1, 3, -1}}) {
    // Offsets count elements and x is a char pointer, so they are scaled by 8. Indices outside the
    // matrix give null instead of raising an error.
    void* want = c.offset < 0 ? nullptr : x + c.offset * 8;
    EXPECT_EQ(r->RectElement(c.i, c.j), want) << c.i << "," << c.j;
    EXPECT_EQ(r->ElementAddress(c.i, c.j), want);
  }
  // The flag changes only how indices are read; the block stays where it is. (2, 3) is the stored
  // (3, 2), at offset (2 - 1) * 3 + 2 = 5, and (3, 2) now falls outside.
  r->SetTransposed(true);  // reads as 2 x 3
  EXPECT_EQ(r->RectElement(2, 3), x + 5 * 8);
  EXPECT_EQ(r->RectElement(3, 2), nullptr);

  MATRIX* s = Perm(kSymReal);
  auto* p = static_cast<char*>(s->Dimension(3, 3));
  // Lower triangle by rows: (1,1) (2,1) (2,2) (3,1) (3,2) (3,3).
  EXPECT_EQ(s->PackedElement(2, 3), s->PackedElement(3, 2));
  // With i >= j the offset is i * (i - 1) / 2 + (j - 1), so (3, 2) is at 3 + 1 = 4. Indices above
  // the diagonal are swapped first, which puts (1, 3) at the place of (3, 1), offset 3.
  EXPECT_EQ(s->PackedElement(3, 2), p + 4 * 8);
  EXPECT_EQ(s->PackedElement(1, 3), p + 3 * 8);
  EXPECT_EQ(s->PackedElement(4, 1), nullptr);

  MATRIX* v = Perm(kVectorReal);
  auto* d = static_cast<char*>(v->Dimension(3, 1));
  EXPECT_EQ(v->VectorElement(3), d + 16);
  EXPECT_EQ(v->VectorElement(0), nullptr);
  EXPECT_EQ(v->VectorElement(4), nullptr);
  delete r;
  delete s;
  delete v;
}

TEST_F(MatrixValueTest, ElementNamesCountInStorageOrder) {
  MATRIX* v = Perm(kVectorReal);
  v->Dimension(12, 1);
  MATRIX* r = Perm(kRectReal);
  r->Dimension(3, 2);
  MATRIX* s = Perm(kSymReal);
  s->Dimension(4, 4);
  // The position passed in counts from 0, while the indices in the name count from 1.
  EXPECT_EQ(v->ElementName("V", 11), "V(12)");
  // With 3 rows, position 4 is in column 4 / 3 = 1 and row 4 % 3 = 1, both from 0, which reads as
  // (2,2).
  EXPECT_EQ(r->ElementName("R", 4), "R(2,2)");
  // Packed element k: walk the lower triangle by rows independently.
  int k = 0;
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= i; ++j, ++k) {
      EXPECT_EQ(s->ElementName("S", k), "S(" + std::to_string(i) + "," + std::to_string(j) + ")");
    }
  }
  // Names stop at 16 characters: 13 of the name and "(12" fill them, so the closing parenthesis is
  // dropped.
  EXPECT_EQ(v->ElementName("AVERYLONGNAME", 11), "AVERYLONGNAME(12");
  EXPECT_EQ(v->ElementName("AVERYLONGNAME", 11).size(), 16u);
  delete v;
  delete r;
  delete s;
}

TEST_F(MatrixValueTest, PermanentAndAttachedMatricesKeepTheirDataWhenTheCountStays) {
  MATRIX* p = Perm(kRectReal);
  auto* x = static_cast<double*>(p->Dimension(6, 4));
  for (int k = 0; k < 24; ++k) x[k] = k;
  // 6 x 4 and 4 x 6 both need 24 elements, so the same block comes back with its values in place.
  // They are not rearranged for the new shape.
  EXPECT_EQ(p->Dimension(4, 6), x);
  EXPECT_EQ(x[23], 23.0);
  EXPECT_EQ(p->Rows(), 4);

  MATRIX* t = Temp(kRectReal);
  auto* y = static_cast<double*>(t->Dimension(6, 4));
  y[0] = 1.0;
  // A temporary matrix behaves differently: even with the same count it gets a new block of NAs,
  // so pointers from the earlier call no longer refer to its data.
  auto* fresh = static_cast<double*>(t->Dimension(4, 6));
  EXPECT_NE(fresh, y);
  EXPECT_TRUE(IsNA(fresh[0]));

  double block[6] = {1, 2, 3, 4, 5, 6};
  MATRIX* a = Perm(kRectReal);
  a->AttachData(2, 3, block);
  // Marks the borrowed block as attached, so the redimensioning to 3 x 2 below, also six elements,
  // keeps using it.
  a->SetAttached(true);
  EXPECT_FALSE(a->OwnsData());
  EXPECT_EQ(a->Dimension(3, 2), block);
  EXPECT_EQ(block[5], 6.0);
  delete a;  // never frees what it borrowed
  EXPECT_EQ(block[5], 6.0);
  delete p;
}

TEST_F(MatrixValueTest, DataChecksNameWhatIsWrong) {
  MATRIX* v = Perm(kVectorReal);
  v->SetName("V");
  // 601 is raised while the matrix has no data yet, and 605 below when it has data but the wrong
  // dimensions.
  EXPECT_EQ(RaisedNumber([v] { v->GetData(nullptr, nullptr); }), 601);
  EXPECT_EQ(RaisedNumber([v] { v->GetVectorData(1); }), 601);
  // A null matrix is allowed here and gives null instead of an error.
  EXPECT_EQ(VectorDataOf(nullptr, 3), nullptr);
  v->Dimension(3, 1);
  struct Case {
    int rows, cols, error;
  };
  // Against a 3 x 1 vector, asking for 0 columns accepts the column count as it is, but the row
  // count must match exactly: 2 rows raise 605 although 3 are there.
  for (const Case& c : {Case{3, 0, 0}, Case{3, 1, 0}, Case{3, 2, 605}, Case{2, 1, 605}}) {
    EXPECT_EQ(RaisedNumber([&] { v->GetDataChecked(c.rows, c.cols); }), c.error) << c.rows << "x" << c.cols;
  }
  EXPECT_EQ(RaisedNumber([v] { v->GetVectorData(4); }), 605);
  // The vector checks ask for a minimum length only, so 2 is accepted for 3 elements while 4 is an
  // error.
  EXPECT_EQ(VectorDataOf(v, 2), v->Data());
  MATRIX* w = Perm(kVectorReal);
  w->Dimension(3, 0);  // no columns: any wanted count of columns fits
  // w borrows the block of v and does not own it, so v has to outlive this use. It is deleted
  // last.
  w->AttachData(3, 0, v->Data());
  EXPECT_EQ(RaisedNumber([w] { w->GetDataChecked(3, 7); }), 0);
  delete w;
  delete v;
}

TEST_F(MatrixValueTest, MissingValuesAreFound) {
  MATRIX* v = Perm(kVectorReal);
  auto* x = static_cast<double*>(v->Dimension(3, 1));
  // The elements are still the NAs that Dimension put there.
  EXPECT_FALSE(v->HasNoMissing());
  x[0] = x[1] = x[2] = 1.0;
  EXPECT_TRUE(v->HasNoMissing());
  // Infinity counts as missing too, not only NA.
  x[1] = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(v->HasNoMissing());
  delete v;
}

TEST_F(MatrixValueTest, NestedElementsAreNamedBuiltAndReleased) {
  const int blocksBefore = MemPermBlockCount();
  const int nested = TypeOf(1, kRectReal);  // VECTOR[RECTANGULAR[REAL]]
  MATRIX* v = Perm(nested);
  v->SetName("V");
  v->Dimension(2, 1);
  // The elements are matrix objects that belong to the outer vector. They are used through their
  // address and must not be deleted on their own.
  auto* e = static_cast<MATRIX*>(v->VectorElement(2));
  EXPECT_STREQ(e->Name(), "V(2)");
  EXPECT_EQ(e->StorageMode(), 2);
  EXPECT_FALSE(e->IsTemporary());
  e->Dimension(2, 2);
  // Now both elements hold a block of their own, so the count below would show either one left
  // behind.
  static_cast<MATRIX*>(v->VectorElement(1))->Dimension(5, 5);
  delete v;  // the elements' blocks go with it
  EXPECT_EQ(MemPermBlockCount(), blocksBefore);

  MATRIX* strings = Perm(kVectorString);
  auto* s = static_cast<char*>(strings->Dimension(2, 1));
  EXPECT_EQ(s[0], '\0');
  // Each string takes a slot of 256 bytes, so this is the first character of the second string.
  // New strings are empty.
  EXPECT_EQ(s[256], '\0');
  delete strings;
}

TEST_F(MatrixValueTest, CopiesAreIndependentEvenForNestedElements) {
  MATRIX* r = Perm(kRectReal);
  auto* x = static_cast<double*>(r->Dimension(2, 3));
  for (int k = 0; k < 6; ++k) x[k] = k + 0.5;
  // The clone is temporary even though its source is permanent, so the test deletes only the
  // source.
  MATRIX* c = CloneMatrix(r);
  EXPECT_TRUE(c->IsTemporary());
  EXPECT_NE(c->Data(), r->Data());
  EXPECT_EQ(std::memcmp(c->Data(), r->Data(), 48), 0);
  static_cast<double*>(c->Data())[0] = 99.0;
  EXPECT_EQ(x[0], 0.5);
  EXPECT_EQ(CloneMatrix(nullptr), nullptr);

  MATRIX* v = Perm(TypeOf(1, kRectReal));
  v->Dimension(1, 1);
  auto* inner = static_cast<MATRIX*>(v->VectorElement(1));
  static_cast<double*>(inner->Dimension(1, 1))[0] = 7.0;
  MATRIX* copy = CloneMatrix(v);
  auto* innerCopy = static_cast<MATRIX*>(copy->VectorElement(1));
  // Copying the outer elements byte for byte would leave both inner matrices pointing at one
  // block. The clone has to copy the inner data as well, so the 8.0 written below must not reach
  // it.
  ASSERT_NE(innerCopy->Data(), inner->Data());
  static_cast<double*>(inner->Data())[0] = 8.0;
  EXPECT_EQ(static_cast<double*>(innerCopy->Data())[0], 7.0);
  delete v;
  delete r;
}

TEST_F(MatrixValueTest, HelpersMakeScalarsBlocksAndInlineMatrices) {
  MATRIX* s = MakeScalarMatrix(2.5);
  EXPECT_STREQ(s->Name(), "Scalar");
  EXPECT_EQ(s->Rows(), 1);
  EXPECT_EQ(s->Cols(), 1);
  // The scalar does not own the block its value lies in, yet it passes the same dimension check as
  // any other matrix.
  EXPECT_FALSE(s->OwnsData());
  EXPECT_EQ(*static_cast<double*>(s->GetDataChecked(1, 1)), 2.5);

  MATRIX* m = NewMatrixOfType(kSymReal);
  EXPECT_TRUE(m->IsTemporary());
  EXPECT_EQ(m->StorageMode(), 3);
  // Dimensions the matrix by its storage kind, 3 * 4 / 2 = 6 elements, and returns its data.
  // Without a matrix, as in the last check, it still returns a block.
  void* data = AllocateMatrixData(m, 3, 3, kSymReal);
  EXPECT_EQ(data, m->Data());
  EXPECT_EQ(m->ElementCount(), 6);
  EXPECT_NE(AllocateMatrixData(nullptr, 3, 3, kSymReal), nullptr);

  auto* inl = static_cast<MATRIX*>(MakeInlineMatrix(2, 3, 2));
  EXPECT_STREQ(inl->Name(), "||...||");
  // Unlike the scalar's neighbours from NewMatrixOfType, an inline matrix is permanent and has to
  // be deleted.
  EXPECT_FALSE(inl->IsTemporary());
  EXPECT_EQ(inl->StorageMode(), 2);
  EXPECT_EQ(inl->ElementCount(), 6);
  delete inl;

  MATRIX* locked = static_cast<MATRIX*>(CreateValueOfType(kPoolLocked, kVectorReal));
  // The pool chosen at creation also decides where Dimension takes the data from, so the block is
  // locked as well.
  EXPECT_TRUE(MemIsLocked(locked->Dimension(4, 1)));
  delete locked;

  alignas(16) unsigned char memory[512];
  // Stops the test before the constructor could write past the end of the buffer.
  ASSERT_LE(MatrixValueBytes(), sizeof memory);
  ConstructValueInPlace(memory, kPoolPermanent, kVectorReal);
  auto* inPlace = static_cast<MATRIX*>(static_cast<void*>(memory));
  EXPECT_EQ(inPlace->StorageMode(), 1);
  inPlace->Dimension(3, 1);
  // The object lies in a stack buffer, so its destructor is called directly; delete would try to
  // free memory that was never allocated.
  inPlace->~MATRIX();
}

}  // namespace
