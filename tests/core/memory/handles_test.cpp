// Growable handles: the growth rule, byte and word appends, the byte
// stream, chunked copies, and the storage kind of objects and handles.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/memory/ehandle.h"
#include "core/memory/ememory.h"
#include "tests/support/test_application.h"

namespace {

// The temporary pool is emptied on both sides of a test, so each starts at level 0 with nothing
// left over. Temporary handles made with new may be left undeleted, as t is in
// CopiesAndFactoriesByKind.
class Handles : public ::testing::Test {
 protected:
  void SetUp() override { MemFreeAllTemp(); }
  void TearDown() override { MemFreeAllTemp(); }
};

// Capacity grows by 100 items up to 500, and after that to twice the count needed: item 501 gives
// 2 * 501 = 1002. Each entry of pushAt is the first count that no longer fits the capacity before
// it.
TEST_F(Handles, GrowthSteps) {
  EPermHandle h(4);
  const long expected[] = {100, 200, 300, 400, 500, 1002};
  const long pushAt[] = {1, 101, 201, 301, 401, 501};
  long item = 0;
  for (int i = 0; i < 6; ++i) {
    while (item < pushAt[i]) h.PushInt(static_cast<std::int32_t>(item++));
    EXPECT_EQ(h.Capacity(), expected[i]) << "after pushing item " << pushAt[i];
  }
  for (long i = 0; i < item; ++i) EXPECT_EQ(*h.WordAddress(i), i);
}

// Growing must copy the whole old buffer, not just the counted items. The count is 10 when 150
// forces a new buffer, yet byte 99 is still expected there.
TEST_F(Handles, ItemsBeyondTheCountSurviveRegrowth) {
  ETempHandle h(1);
  h.SetCount(100);
  std::memset(h.Buffer(), 'a', 100);
  h.SetCount(10);
  EXPECT_EQ(h.Capacity(), 100) << "a smaller count keeps the buffer";
  h.SetCount(150);
  EXPECT_EQ(h.Buffer()[99], 'a');
}

// Counts are in items of four bytes: five bytes take two items, so 1 + 2 = 3. Assign starts over,
// and two bytes take one item. "hello" is passed with its NUL as six bytes, again two items.
TEST_F(Handles, AppendBytesRoundsUpToItems) {
  EPermHandle h(4);
  h.PushInt(-1);
  char* p = h.AppendBytes("abcde", 5);
  EXPECT_EQ(h.Count(), 3);
  EXPECT_EQ(std::memcmp(p, "abcde", 5), 0);
  h.Assign("xy", 2);
  EXPECT_EQ(h.Count(), 1);
  char* w = h.AppendWordAligned("hello", 6);
  EXPECT_EQ(h.Count(), 3);
  EXPECT_STREQ(w, "hello");
}

// The item size decides how the value is stored. A one-byte item keeps only the low byte, so
// 0x1234 becomes 0x34.
TEST_F(Handles, PushValueBySize) {
  ETempHandle bytes(1), words(4), doubles(8);
  bytes.PushValue(0x1234);
  words.PushValue(-7);
  doubles.PushValue(2.5);
  EXPECT_EQ(bytes.Buffer()[0], 0x34);
  EXPECT_EQ(*words.WordAddress(0), -7);
  double d;
  doubles.GetItem(0, &d, 8);
  EXPECT_EQ(d, 2.5);
}

// ShiftItems moves items but leaves the count alone. The count is therefore raised before a gap is
// opened and lowered after one is closed, when the last two items are leftovers.
TEST_F(Handles, ShiftItemsOpensAndClosesGaps) {
  EPermHandle h(4);
  h.PushInts(1, 2, 3, 4);
  h.SetCount(6);
  h.ShiftItems(1, 2);
  h.SetWord(1, 8);
  h.SetWord(2, 9);
  const std::vector<int> opened(h.WordAddress(0), h.WordAddress(6));
  EXPECT_EQ(opened, (std::vector<int>{1, 8, 9, 2, 3, 4}));
  h.ShiftItems(1, -2);
  h.SetCount(4);
  const std::vector<int> closed(h.WordAddress(0), h.WordAddress(4));
  EXPECT_EQ(closed, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(Handles, CodeBufferEdits) {
  EPermHandle code(4);
  code.PushInts(10, 20, 30, 40);
  CodeBufferRemoveWord(code, 2);  // 1-based
  EXPECT_EQ(std::vector<int>(code.WordAddress(0), code.WordAddress(3)), (std::vector<int>{10, 30, 40}));
  // Unlike ShiftItems, this adjusts the count itself, from 3 to 5. The two words opened are what a
  // double needs.
  CodeBufferOpenGap(code, 1, 2);  // 0-based
  EXPECT_EQ(code.Count(), 5);
  CodeBufferStoreDouble(code, 1, 0.1);
  double d;
  std::memcpy(&d, code.WordAddress(1), 8);
  EXPECT_EQ(d, 0.1);
  EXPECT_EQ(*code.WordAddress(3), 30);
  EXPECT_EQ(*code.WordAddress(4), 40);
}

TEST_F(Handles, ByteStream) {
  ETempHandle h(1);
  h.Assign("0123456789", 10);
  EXPECT_EQ(h.Seek(0, 2), 0);
  EXPECT_EQ(h.Cursor(), 10);
  EXPECT_EQ(h.Seek(11, 0), -1);
  h.Rewind();
  h.Seek(8, 1);
  // Writing three bytes at position 8 replaces the last two and adds one, so the count goes from
  // 10 to 11. The result 1 means success, not a number of bytes.
  EXPECT_EQ(h.WriteAt("XYZ", 3), 1);
  EXPECT_EQ(h.Count(), 11);
  EXPECT_EQ(h.Cursor(), 8) << "writing leaves the cursor";
  char two[2];
  EXPECT_EQ(h.ReadBytes(two, 2), 1);
  EXPECT_EQ(std::string(two, 2), "XY");
  EXPECT_EQ(h.GetChar(), 'Z');
  EXPECT_EQ(h.GetChar(), -1);
  EXPECT_EQ(h.ReadItem(two), 0);
  EXPECT_EQ(h.ReadBytes(two, 1), 0);
  h.Assign(std::string("a\0b", 3).data(), 3);
  h.Rewind();
  EXPECT_EQ(h.GetChar(), 'a');
  EXPECT_EQ(h.GetChar(), -1) << "a NUL byte ends the text";
}

// The copy runs in chunks of 1000000, 1000000 and 500000 items, with a yield between chunks and
// none after the last, hence 2. Space is reserved before the counter is read, so only CopyIn is
// measured.
TEST_F(Handles, CopyInYieldsBetweenMillionItemChunks) {
  const long n = 2500000;
  std::vector<std::int32_t> source(n);
  for (long i = 0; i < n; ++i) source[i] = static_cast<std::int32_t>(i * 7);
  ETempHandle h(4);
  h.Reserve(n);
  const int before = TheTestApplication().yields.load();
  h.CopyIn(source.data(), n);
  EXPECT_EQ(TheTestApplication().yields.load() - before, 2);
  EXPECT_EQ(std::memcmp(h.Buffer(), source.data(), n * 4), 0);
}

TEST_F(Handles, CopiesAndFactoriesByKind) {
  EMemoryHandle* t = NewMemoryHandle(4, 7);
  EXPECT_TRUE(t->IsTemporary());
  EXPECT_EQ(t->PoolCode(), 0) << "kind 7 means the current level, not level 7";
  t->PushInts(1, 2, 3);
  EMemoryHandle* p = NewMemoryHandleCopy(*t, kPoolPermanent);
  EMemoryHandle* l = NewMemoryHandleCopy(*t, kPoolLocked);
  EXPECT_EQ(p->PoolCode(), kPoolPermanent);
  EXPECT_EQ(l->PoolCode(), kPoolLocked);
  EXPECT_TRUE(MemIsLocked(l));
  for (EMemoryHandle* h : {p, l}) {
    EXPECT_EQ(h->Count(), 3);
    EXPECT_EQ(h->Capacity(), t->Capacity());
    EXPECT_EQ(*h->WordAddress(2), 3);
    EXPECT_NE(h->Buffer(), t->Buffer());
  }
  EXPECT_FALSE(MemIsLocked(p->Buffer()));
  EXPECT_TRUE(MemIsLocked(l->Buffer()));
  const int blocks = MemPermBlockCount();
  delete p;  // object and buffer
  delete l;
  // Each handle accounts for two blocks, its object and its buffer, so deleting two handles gives
  // back four.
  EXPECT_EQ(MemPermBlockCount(), blocks - 4);
  EMemoryHandle* ints = NewIntHandle(30, kPoolPermanent);
  EXPECT_EQ(ints->Capacity(), 30);
  EXPECT_EQ(ints->Step(), 30);
  EXPECT_EQ(ints->Count(), 0);
  delete ints;
}

// Regrowth must allocate at the handle's level, 1, not at the current level, 3. Otherwise the two
// pops would free the buffer before it is read back. The reading is done before the last pop,
// which ends level 1.
TEST_F(Handles, TemporaryHandleGrowsAtItsOwnLevel) {
  MemPushTemp();  // level 1
  ETempHandle* h = new ETempHandle(4);
  EXPECT_EQ(h->PoolCode(), 1);
  MemPushTemp();  // 2
  MemPushTemp();  // 3
  for (int i = 0; i < 1000; ++i) h->PushInt(i);
  MemPopTemp();
  MemPopTemp();
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(*h->WordAddress(i), i);
  MemPopTemp();
}

TEST_F(Handles, ObjectNamesAndReallocate) {
  EPermHandle h(1);
  h.SetName("A_NAME_LONGER_THAN_16");
  char name[17];
  // The filler shows that GetName writes the terminator itself: 16 characters and a NUL fill all
  // 17 bytes.
  std::memset(name, 'z', sizeof name);
  h.GetName(name);
  EXPECT_STREQ(name, "A_NAME_LONGER_TH");
  h.SetName(nullptr);
  h.GetName(name);
  EXPECT_STREQ(name, "");

  char* block = static_cast<char*>(h.Allocate(8));
  std::memcpy(block, "abcdefgh", 8);
  EXPECT_EQ(h.Reallocate(8, 4, 1, block), block) << "smaller keeps the block";
  // Eight bytes are still there to copy, because the call with the smaller size left the block
  // untrimmed.
  char* moved = static_cast<char*>(h.Reallocate(8, 8, 1, block));
  EXPECT_NE(moved, block) << "equal still moves";
  EXPECT_EQ(std::memcmp(moved, "abcdefgh", 8), 0);
  h.Free(moved);
}

}  // namespace
