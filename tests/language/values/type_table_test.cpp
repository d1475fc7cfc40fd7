// The predefined types, their ids and texts, new keys and the table's growth.
#include <gtest/gtest.h>

#include <map>

#include "language/values/predefined_types.h"
#include "language/values/type_table.h"
#include "tests/language/values/values_fixture.h"

namespace {

using TypeTableTest = ValuesTest;

// The count is asserted first because the loop uses each id as an index into both tables. Finding
// every key at its own id also shows that no two predefined types share a key.
TEST_F(TypeTableTest, EveryPredefinedKeyIsFoundAtItsId) {
  ASSERT_EQ(types->Count(), kPredefinedTypeCount);
  for (int id = 0; id < kPredefinedTypeCount; ++id) {
    const TypeKey& k = kPredefinedTypes[id];
    EXPECT_EQ(types->Find(k.kind, k.sub, k.sub2), id) << "id " << id;
    const TypeKey& stored = types->Key(id);
    EXPECT_EQ(stored.kind, k.kind);
    EXPECT_EQ(stored.sub, k.sub);
    EXPECT_EQ(stored.sub2, k.sub2);
  }
}

TEST_F(TypeTableTest, PredefinedTypesHaveTheirCompositionAndKeys) {
  // Number of predefined types of each kind.
  const std::map<int, int> perKind = {{0, 14},  {1, 13}, {2, 7},  {3, 4},   {4, 2},   {5, 6},
                                      {6, 8},   {7, 2},  {8, 2},  {9, 3},   {10, 215}, {11, 2},
                                      {12, 1},  {13, 6}, {14, 115}, {16, 79}};
  std::map<int, int> counted;
  for (int id = 0; id < kPredefinedTypeCount; ++id) ++counted[types->Key(id).kind];
  // The whole maps are compared, so a predefined type of an unlisted kind, such as 15, fails as
  // well. The counts add up to 479, which makes 478 the last id. Adding a predefined type means
  // changing its count here.
  EXPECT_EQ(counted, perKind);

  struct Case {
    int id, kind, sub, sub2;
  };
  // What sub means depends on the kind. For kind 0 it is a number of its own, so 33 has sub 12
  // without referring to type 12. For kind 16 it is the form, and sub2 is the type: 61 is form 10
  // of REAL. For kind 10 sub is the result and sub2 the argument list.
  const Case cases[] = {
      {0, 0, 0, 0},    {1, 0, 1, 0},    {2, 0, 2, 0},     {11, 0, 11, 0},   {12, 11, 1, 0},
      {13, 7, 2, 0},   {14, 1, 2, 0},   {15, 2, 2, 0},    {16, 3, 2, 0},    {23, 6, 2, 0},
      {24, 6, 3, 0},   {33, 0, 12, 0},  {36, 5, 2, 0},    {38, 0, 13, 0},   {61, 16, 10, 2},
      {65, 14, 2, 64}, {66, 10, 33, 65}, {75, 12, 33, 0}, {416, 13, 6, 13}, {476, 10, 2, 475}, {477, 13, 30, 29}, {478, 16, 3, 477},
  };
  for (const Case& c : cases) {
    const TypeKey& k = types->Key(c.id);
    EXPECT_EQ(k.kind, c.kind) << c.id;
    EXPECT_EQ(k.sub, c.sub) << c.id;
    EXPECT_EQ(k.sub2, c.sub2) << c.id;
  }
}

TEST_F(TypeTableTest, TypeNamesForMessages) {
  struct Case {
    int id;
    const char* text;
  };
  const Case cases[] = {
      {1, "INTEGER"},
      {8, "PARMSETSCALAR"},
      {12, "CONSTANT[INTEGER]"},
      {13, "FRML[REAL]"},
      {14, "VECTOR[REAL]"},
      {15, "RECTANGULAR[REAL]"},
      {16, "SYMMETRIC[REAL]"},
      {23, "SERIES[REAL]"},
      {33, "ANY"},
      {36, "MATRIX[REAL]"},
      {38, "ANY"},
      {41, "Variable/Array Element[INTEGER]"},
      {45, "Formula[REAL]"},
      {55, "Element/Array[LABEL]"},
      {61, "REAL/Real Array/Constraint"},
      {62, "Element/Array[REAL/Real Array/Constraint]"},
      {63, ""},                           // a form without a text
      {66, "FUNCTION(REAL,,)-->ANY"},     // by-value arguments print as commas
      {75, "POINTER[ANY]"},
      {87, "FUNCTION(VOID)-->INTEGER"},
      {416, "EQUATION or FRML[REAL]"},
  };
  for (const Case& c : cases) EXPECT_EQ(types->TypeName(c.id), c.text) << c.id;
  // Ids outside the table give an empty text instead of an error, the same answer as 63, so an
  // empty name does not prove that an id is invalid.
  EXPECT_EQ(types->TypeName(-1), "");
  EXPECT_EQ(types->TypeName(types->Count()), "");
}

TEST_F(TypeTableTest, NewKeysTakeTheNextIdsAndAreFoundAgain) {
  EXPECT_EQ(types->Find(1, 19, 0), -1);  // VECTOR[VECTOR[LABEL]]
  const int a = types->Add(1, 19, 0);
  EXPECT_EQ(a, kPredefinedTypeCount);
  EXPECT_EQ(types->FindOrAdd(1, 19), a);
  EXPECT_EQ(types->TypeName(a), "VECTOR[VECTOR[LABEL]]");
  // The second call must find the key that the first one added; a duplicate would get a + 2.
  EXPECT_EQ(types->FindOrAddKey(14, 1, 19), a + 1);
  EXPECT_EQ(types->FindOrAddKey(14, 1, 19), a + 1);
  // An Add not preceded by a Find of its key still lands in a free slot.
  types->Find(1, 1, 0);
  // The last lookup was a hit on another key, 21, so its slot is taken. The new type must go
  // elsewhere, and the final check shows that 21 was not overwritten.
  const int b = types->Add(8, 19, 0);
  EXPECT_EQ(types->Find(8, 19, 0), b);
  EXPECT_EQ(types->Find(1, 1, 0), 21);
}

TEST_F(TypeTableTest, GrowsPastItsSlotsAndKeepsEveryId) {
  // Far more types than the slots a new table has.
  std::vector<int> ids;
  // Some of these pairs may be predefined already, so the ids are recorded as they come and not
  // assumed to be consecutive.
  for (int i = 0; i < 5000; ++i) ids.push_back(types->FindOrAddKey(14, i, i + 1));
  EXPECT_GT(types->SlotCount(), 5000);
  for (int i = 0; i < 5000; ++i) EXPECT_EQ(types->Find(14, i, i + 1), ids[i]);
  // Growing must carry over the predefined keys too, with their ids unchanged.
  for (int id = 0; id < kPredefinedTypeCount; ++id) {
    const TypeKey& k = kPredefinedTypes[id];
    EXPECT_EQ(types->Find(k.kind, k.sub, k.sub2), id);
  }
}

TEST_F(TypeTableTest, AliasesCompareWithoutCaseAndTheFirstWins) {
  types->AddAlias("MYVEC", 14);
  types->AddAlias("myvec", 15);
  types->AddAlias("OTHER", 23);
  EXPECT_EQ(types->FindAlias("myVec"), 14);
  EXPECT_EQ(types->FindAlias("OTHER"), 23);
  // Whole names are compared: the beginning of an alias does not match it.
  EXPECT_EQ(types->FindAlias("MYVE"), -1);
}

}  // namespace
