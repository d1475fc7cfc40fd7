// LIST values (elements by value, search and removal, conversions to and
// from vectors) and HASH values (case-insensitive keys added on first
// reference).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "language/expressions/value_cell.h"
#include "language/values/value_factory.h"
#include "tests/language/values/container_fixture.h"

namespace {

using ListValueTest = ContainerTest;
using HashValueTest = ContainerTest;

// Type id 2 goes with value.real, so the id and the union member have to be set together. This is
// the cell form that Append and RemoveCell take.
ValueCell RealCell(double x) {
  ValueCell c{};
  c.typeId = 2;
  c.value.real = x;
  return c;
}

// Stops at Count() because ElementAt grows the list when asked for a later element, so reading
// past the end would change what is being checked. The cast holds only for lists whose element
// type is 2.
std::vector<double> Reals(LIST& list) {
  std::vector<double> out;
  for (int i = 1; i <= list.Count(); ++i) out.push_back(*static_cast<double*>(list.ElementAt(i)));
  return out;
}

TEST_F(ListValueTest, ElementsAreSearchedAndRemovedByValue) {
  // A value from the permanent pool is deleted by the test itself, unlike the lists from
  // NewTempList.
  auto* list = static_cast<LIST*>(CreateValueOfType(kPoolPermanent, TypeOf(8, 2)));
  EXPECT_EQ(list->ElementSize(), 8);
  for (double x : {1.0, 2.0, 3.0, 2.0}) list->Append(RealCell(x));
  EXPECT_EQ(Reals(*list), (std::vector<double>{1, 2, 3, 2}));
  const double two = 2.0, five = 5.0;
  // IndexOf counts from 0 while ElementAt counts from 1: the first 2.0 is element 2 and has index
  // 1. A value that is not there gives -1.
  EXPECT_EQ(list->IndexOf(&two), 1);
  EXPECT_EQ(list->IndexOf(&five), -1);
  // Returns the index it removed and takes out the first match only, so {1, 2, 3, 2} becomes {1,
  // 3, 2} and the later 2.0 stays.
  EXPECT_EQ(list->RemoveValue(&two), 1);
  EXPECT_EQ(Reals(*list), (std::vector<double>{1, 3, 2}));
  EXPECT_EQ(list->RemoveCell(RealCell(5.0)), -1);

  LIST* other = NewTempList(2);
  for (double x : {3.0, 9.0}) other->Append(RealCell(x));
  // From {1, 3, 2} the 3 goes. The 9 has no match and is passed over without an error.
  list->RemoveAllOf(*other);
  EXPECT_EQ(Reals(*list), (std::vector<double>{1, 2}));

  // Beyond the count the list grows to the element asked for.
  *static_cast<double*>(list->ElementAt(4)) = 4.0;
  // Asking for element 4 of a two-element list also brings element 3 into being, although nothing
  // was written to it.
  EXPECT_EQ(list->Count(), 4);
  // Growth applies only past the end. Element 0 lies before the first one and gives null.
  EXPECT_EQ(list->ElementAt(0), nullptr);
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  delete list;
}

TEST_F(ListValueTest, StringsIntegersAndLabelsAreStoredByValue) {
  LIST* strings = NewTempList(5);
  ValueCell s{};
  s.typeId = 5;
  char text[] = "first";
  s.value.string = text;
  strings->Append(s);
  // The new text has the same length as the old, so it fits the array. Changing the source after
  // Append shows that the list holds its own characters.
  std::strcpy(text, "other");
  EXPECT_STREQ(static_cast<char*>(strings->ElementAt(1)), "first");
  // A null string pointer is accepted and stored as an empty string.
  s.value.string = nullptr;
  strings->Append(s);
  EXPECT_STREQ(static_cast<char*>(strings->ElementAt(2)), "");
  EXPECT_EQ(strings->IndexOf("first"), -1);  // only numbers are searched

  LIST* ints = NewTempList(1);
  ValueCell i{};
  i.typeId = 1;
  i.value.integer = -7;
  ints->Append(i);
  // The value is passed by address, so its width must match the list's element type, here 32 bits.
  const std::int32_t minus7 = -7;
  EXPECT_EQ(ints->IndexOf(&minus7), 0);

  LIST* labels = NewTempList(4);
  ValueCell l{};
  // A label fills all 16 bytes and has no terminating null, hence memcpy here and the explicit
  // length when it is read back.
  std::memcpy(l.value.label, "ABCDEFGHIJKLMNOP", 16);
  labels->Append(l);
  EXPECT_EQ(std::string(static_cast<char*>(labels->ElementAt(1)), 16), "ABCDEFGHIJKLMNOP");

  LIST* vectors = NewTempList(14);  // other element types append nothing
  vectors->Append(i);
  EXPECT_EQ(vectors->Count(), 0);
}

TEST_F(ListValueTest, ListsAndVectorsConvertAndCopiesAreIndependent) {
  auto* v = static_cast<MATRIX*>(CreateValueOfType(kPoolPermanent, 14));
  auto* x = static_cast<double*>(v->Dimension(3, 1));
  x[0] = 1.5, x[1] = 2.5, x[2] = 1.5;
  LIST* list = NewTempList(2);
  list->FromMatrix(*v);
  EXPECT_EQ(Reals(*list), (std::vector<double>{1.5, 2.5, 1.5}));
  list->Append(RealCell(4.0));
  LIST* copy = list->Clone();
  // The list holds 1.5 twice and the vector names it twice, so both go. The clone was taken before
  // this and must keep all four values.
  list->RemoveAllOfMatrix(*v);
  EXPECT_EQ(Reals(*list), (std::vector<double>{4.0}));  // one removal per element
  EXPECT_EQ(Reals(*copy), (std::vector<double>{1.5, 2.5, 1.5, 4.0}));
  // The vector is redimensioned from 3 to 4 rows, so its data is fetched again below instead of
  // through x.
  copy->ToVector(*v);
  EXPECT_EQ(v->Rows(), 4);
  EXPECT_EQ(static_cast<double*>(v->Data())[3], 4.0);
  delete v;
}

TEST_F(HashValueTest, KeysIgnoreCaseAndNewKeysStartInTheirInitialState) {
  auto* h = static_cast<HASH*>(CreateValueOfType(kPoolPermanent, TypeOf(9, 2)));
  // Returns the address of the element, not a copy, so the value can be written through it. A new
  // real element starts as NA.
  auto* abc = static_cast<double*>(h->FindOrAddKey("abc"));
  EXPECT_TRUE(IsNA(*abc));
  *abc = 2.0;
  EXPECT_EQ(h->FindOrAddKey("ABC"), abc);
  EXPECT_EQ(*static_cast<double*>(h->FindOrAddKey("aBc")), 2.0);
  h->FindOrAddKey("Second");
  EXPECT_EQ(h->Count(), 2);
  EXPECT_STREQ(h->KeyAt(0), "abc");  // kept as first written
  EXPECT_STREQ(h->KeyAt(1), "Second");

  // Keys longer than a slot are cut, and the long key still finds its element.
  const std::string longKey(300, 'k');
  void* e = h->FindOrAddKey(longKey.c_str());
  EXPECT_EQ(std::strlen(h->KeyAt(2)), HASH::kMaxKeyLength);
  EXPECT_EQ(h->FindOrAddKey(longKey.c_str()), e);
  // Both long keys are equal up to the cut apart from case, so they count as one key and the count
  // stays at 3.
  EXPECT_EQ(h->FindOrAddKey(std::string(255, 'K').c_str()), e);
  EXPECT_EQ(h->Count(), 3);

  // With no target given, the call supplies the vector itself. Keys come in the order they were
  // added, and VectorElement(2) is KeyAt(1).
  MATRIX* keys = h->KeysToVector(nullptr);
  EXPECT_EQ(keys->Rows(), 3);
  EXPECT_STREQ(static_cast<char*>(keys->VectorElement(2)), "Second");
  delete h;
}

// A temporary hash keeps everything at its own level, also what it adds
// while a deeper level is current: that level's memory is reused once it
// is popped.
TEST_F(HashValueTest, ATemporaryHashGrownUnderADeeperLevelKeepsItsKeysAndElements) {
  HASH* h = HASH::Create(level);
  h->Init(2);
  constexpr int n = 3000;
  std::vector<double*> elements;
  // The hash was created before this push, so the keys below are added while the current level is
  // not the hash's own.
  MemPushTemp();
  for (int k = 0; k < n; ++k) {
    auto* e = static_cast<double*>(h->FindOrAddKey(("key" + std::to_string(k)).c_str()));
    *e = k;
    // The addresses are kept to show later that no element moved while the hash grew.
    elements.push_back(e);
  }
  MemPopTemp();
  MemPushTemp();
  // Pieces of every size the hash's arrays reached take that memory back.
  for (long bytes = 64; bytes <= (1L << 20); bytes *= 2) {
    // Eight pieces of each size from 64 bytes to 1 MiB are filled with 0xAB, so a key or element
    // left in the popped level would be overwritten.
    for (int copies = 0; copies < 8; ++copies)
      std::memset(MemAllocTemp(1, bytes), 0xAB, static_cast<std::size_t>(bytes));
  }
  ASSERT_EQ(h->Count(), n);
  for (int k = 0; k < n; ++k) {
    const std::string key = "key" + std::to_string(k);
    ASSERT_STREQ(h->KeyAt(k), key.c_str());
    // KeyAt goes by position, while this goes through the key search. A failed search would add a
    // new key, which the last count check would also show.
    ASSERT_EQ(h->FindOrAddKey(("KEY" + std::to_string(k)).c_str()), elements[k]);
    ASSERT_EQ(*elements[k], k);
  }
  EXPECT_EQ(h->Count(), n);
  MemPopTemp();
}

TEST_F(HashValueTest, ObjectElementsAreNamedAndNeverMoveAsTheHashGrows) {
  const int blocksBefore = MemPermBlockCount();
  auto* h = static_cast<HASH*>(CreateValueOfType(kPoolPermanent, TypeOf(9, 15)));  // HASH[RECTANGULAR[REAL]]
  h->SetName("H");
  auto* first = static_cast<MATRIX*>(h->FindOrAddKey("first"));
  EXPECT_STREQ(first->Name(), "H{first}");
  first->Dimension(2, 2);
  // Many more keys make the hash grow while first is still held. The pointer must stay valid, with
  // its four elements intact.
  for (int k = 0; k < 200; ++k) h->FindOrAddKey(("k" + std::to_string(k)).c_str());
  EXPECT_EQ(h->FindOrAddKey("FIRST"), first);
  EXPECT_EQ(first->ElementCount(), 4);
  // Element names are cut to 16 characters. "H{" and 14 characters of the key fill them, so the
  // closing brace is lost.
  EXPECT_STREQ(static_cast<MATRIX*>(h->FindOrAddKey("averyveryverylongkey"))->Name(), "H{averyveryveryl");
  delete h;
  // Deleting the hash must also release its matrix elements and the 2 x 2 block that one of them
  // holds.
  EXPECT_EQ(MemPermBlockCount(), blocksBefore);

  HASH* empty = HASH::Create(level);
  empty->Init(2);
  // A hash without keys gives a 0 x 1 string vector, not null.
  MATRIX* none = empty->KeysToVector(nullptr);
  EXPECT_EQ(none->Rows(), 0);
  EXPECT_EQ(none->Cols(), 1);
  EXPECT_EQ(none->ElementType(), 5);
}

}  // namespace
