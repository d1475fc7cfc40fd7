// The item list: capacities, the selection and its walk, removal, the Up
// and Down buttons, sorting and searching.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gui/framework/elist.h"

namespace {

// The list's values, which are letters.
std::string Letters(const EList& list) {
  // Narrowing to char loses nothing here, as the tests that use this helper store only character
  // codes.
  std::string s;
  for (int i = 0; i < list.Count(); ++i) s += static_cast<char>(list.GetValue(i));
  return s;
}

// Items holding the letters, with those in `selected` selected.
void Fill(EList& list, const std::string& letters, const std::string& selected) {
  // Emptying the list first lets one test fill the same list twice.
  list.Resize(0, 0);
  // AddUnique refuses a value already held, so the letters must differ or the list comes out
  // shorter than the string.
  for (char c : letters) list.AddUnique(c);
  // Find turns the letter into its index, and a range from that index to itself selects one item.
  // An empty string selects nothing.
  for (char c : selected) list.SelectRange(list.Find(c), list.Find(c), 1);
}

// Counts by asking each item, as a check on SelectedCount(), which could disagree with the items'
// own marks.
int CountBits(const EList& list) {
  int n = 0;
  for (int i = 0; i < list.Count(); ++i) n += list.IsSelected(i);
  return n;
}

TEST(EList, CapacityComesInHundredsAndKeepsItems) {
  EList list;
  list.Reserve(1, 1);
  EXPECT_EQ(list.Capacity(), 100);
  list.Resize(100, 1);
  for (int i = 0; i < 100; ++i) list.SetValue(i, 1000 + i);
  list.SelectRange(10, 19, 1);
  // One item over a capacity of 100 moves it to the next hundred. Only the capacity changes; the
  // count stays at 100.
  list.Reserve(101, 1);
  EXPECT_EQ(list.Capacity(), 200);
  EXPECT_EQ(list.Count(), 100);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(list.GetValue(i), 1000 + i) << i;
  EXPECT_EQ(list.SelectedCount(), 10);
  EXPECT_EQ(list.IsSelected(10), 1);
  // Without keep the selection goes, and the count says so.
  list.Reserve(150, 0);
  // The request for 150 fits in the 200 already held, yet the selection still goes: dropping it
  // depends on the keep argument, not on a larger capacity.
  EXPECT_EQ(list.SelectedCount(), 0);
  EXPECT_EQ(CountBits(list), 0);
}

TEST(EList, AppendingAMillionItemsReallocatesRarely) {
  EList list;
  std::set<int> capacities;
  for (int i = 0; i < 1000000; ++i) {
    list.Resize(list.Count() + 1, 1);
    list.SetValue(i, i);
    // A set holds each capacity once, so its size tells how many different sizes the list went
    // through.
    capacities.insert(list.Capacity());
  }
  // Growth by half from 100 needs about 25 sizes; steps of 100 would need 10^4.
  EXPECT_LT(capacities.size(), 40u);
  // Half as much again as 100 is 150, which is no whole hundred, so growth has to be rounded as
  // well.
  for (int c : capacities) EXPECT_EQ(c % 100, 0) << c;
  EXPECT_EQ(list.GetValue(999999), 999999);
}

TEST(EList, ValuesArePointerWide) {
  static const char text[] = "held by pointer";
  EList list;
  EXPECT_EQ(list.AddUnique(reinterpret_cast<EList::Value>(text)), 1);
  EXPECT_EQ(list.AddUnique(reinterpret_cast<EList::Value>(text)), 0);
  EXPECT_EQ(reinterpret_cast<const char*>(list.GetValue(0)), text);
  // A value with bit 40 set does not fit in 32 bits, so any narrowing on the way in or out would
  // show.
  const EList::Value big = EList::Value{1} << 40;
  list.SetValue(1, big);
  EXPECT_EQ(list.GetValue(1), big);
}

TEST(EList, SelectedItemsMoveDownAndUpAsOneBlock) {
  struct Case {
    const char* selected;
    bool down;
    const char* after;
    int result;
  };
  // The selected items close up and pass one unselected neighbour. Q and S moving down land after
  // T, the first item below the lowest selected one, which gives PRTQS; moving up they land before
  // P, which gives QSPRT. A block already at the end it moves towards, or an empty selection,
  // changes nothing and answers 0.
  const Case cases[] = {
      {"QS", true, "PRTQS", 1},  {"QS", false, "QSPRT", 1}, {"T", true, "PQRST", 0},
      {"P", false, "PQRST", 0},  {"", true, "PQRST", 0},    {"", false, "PQRST", 0},
      {"PR", true, "QSPRT", 1},
  };
  for (const Case& c : cases) {
    EList list;
    Fill(list, "PQRST", c.selected);
    const int result = c.down ? list.MoveSelectedDown() : list.MoveSelectedUp();
    EXPECT_EQ(Letters(list), c.after) << c.selected << (c.down ? " down" : " up");
    EXPECT_EQ(result, c.result) << c.selected;
    // The selection moves with the items.
    for (const char* s = c.selected; *s; ++s) EXPECT_EQ(list.IsSelected(list.Find(*s)), 1) << *s;
    EXPECT_EQ(list.SelectedCount(), static_cast<int>(std::string(c.selected).size()));
    EXPECT_EQ(list.Cursor(), -1);
  }
}

TEST(EList, RemovingSelectedItems) {
  EList list;
  Fill(list, "PQRST", "PQRST");
  EXPECT_EQ(list.RemoveSelected(), 1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.SelectedCount(), 0);
  EXPECT_EQ(list.FirstSelected(), -1);

  Fill(list, "PQRST", "PRT");
  // The answer says whether anything was removed, not how much: three items go here and it is
  // still 1.
  EXPECT_EQ(list.RemoveSelected(), 1);
  EXPECT_EQ(Letters(list), "QS");
  EXPECT_EQ(list.SelectedCount(), 0);
  EXPECT_EQ(CountBits(list), 0);
  EXPECT_EQ(list.RemoveSelected(), 0);
  // Items added later in the freed places start unselected.
  list.Resize(5, 1);
  // Places 2 and 4 held the selected R and T before the removal, so marks left behind there would
  // now show up.
  EXPECT_EQ(CountBits(list), 0);
}

TEST(EList, TheSelectionWalkEndsWithMinusOne) {
  EList list;
  Fill(list, "PQRST", "QS");
  // Answers the number of selected items and sets the walk to start from the top.
  EXPECT_EQ(list.RewindCursor(), 2);
  EXPECT_EQ(list.NextSelected(), 'Q');
  EXPECT_EQ(list.NextSelected(), 'S');
  // Past the last selected item: -1 and the cursor at the end, not the end
  // of the program.
  EXPECT_EQ(list.NextSelected(), -1);
  EXPECT_EQ(list.Cursor(), 5);
  EXPECT_EQ(list.NextSelectedIndex(), -1);
  // The First calls start again from the top wherever the cursor stands, and the Next calls go on
  // from there: 1, then 3, then -1.
  EXPECT_EQ(list.FirstSelectedValue(), 'Q');
  EXPECT_EQ(list.FirstSelected(), 1);
  EXPECT_EQ(list.NextSelectedIndex(), 3);
  EXPECT_EQ(list.NextSelectedIndex(), -1);
  EXPECT_EQ(list.Cursor(), 5);

  list.SelectAll(0);
  EXPECT_EQ(list.FirstSelectedValue(), -1);
  EXPECT_EQ(list.Cursor(), 5);
  EXPECT_EQ(list.FirstSelected(), -1);
}

TEST(EList, RemovingByValueMovesTheCursorBack) {
  EList list;
  Fill(list, "PQRST", "QR");
  EXPECT_EQ(list.FirstSelected(), 1);
  EXPECT_EQ(list.RemoveValue('Q'), 1);
  // Removing Q shifts R into place 1, where the cursor stood. Stepping back to 0 makes the next
  // step look at place 1 again; otherwise R would be passed over.
  EXPECT_EQ(list.Cursor(), 0);
  EXPECT_EQ(list.SelectedCount(), 1);
  EXPECT_EQ(list.NextSelected(), 'R');
  EXPECT_EQ(list.RemoveValue('Z'), 0);
  EXPECT_EQ(Letters(list), "PRST");
}

TEST(EList, SelectionOperationsKeepTheCount) {
  EList list(10);
  EXPECT_EQ(list.GetValue(9), 9);
  list.SelectRange(7, 3, 1);  // either order
  EXPECT_EQ(list.SelectedCount(), 5);
  list.SelectRange(2, 20, 1);  // stops at the count
  // Items 3 to 7 were on already, so the range cut off at 9 adds only 2, 8 and 9.
  EXPECT_EQ(list.SelectedCount(), 8);
  list.SelectRange(0, 9, 2);  // neither on nor off
  EXPECT_EQ(list.SelectedCount(), 8);
  // The snapshot holds 2 to 9 as selected. After the next two calls 0 and 1 are on and 2 to 4 are
  // off, so 0 is new, 3 is lost and 6 is as before. Index 10 lies past the last item and reads as
  // unchanged.
  list.SnapshotSelection();
  list.SelectRange(0, 4, 0);
  list.SelectRange(0, 1, 1);
  EXPECT_EQ(list.GetChangeState(0), EList::kNewlySelected);
  EXPECT_EQ(list.GetChangeState(3), EList::kNewlyDeselected);
  EXPECT_EQ(list.GetChangeState(6), EList::kUnchanged);
  EXPECT_EQ(list.GetChangeState(10), EList::kUnchanged);
  EXPECT_EQ(list.SelectOnly(8), 0);
  EXPECT_EQ(list.SelectedCount(), 1);
  EXPECT_EQ(list.FirstSelected(), 8);
  list.SetItem(8, 42);
  EXPECT_EQ(list.SelectedCount(), 0);
  list.SelectRange(1, 1, 1);
  // The first argument is the destination: item 2 takes over the mark of item 1, and the count
  // rises with it.
  list.CopyItem(2, 1);
  EXPECT_EQ(list.SelectedCount(), 2);
  list.SwapItems(2, 5);
  EXPECT_EQ(list.IsSelected(5), 1);
  EXPECT_EQ(list.IsSelected(2), 0);
  list.Resize(3, 1);  // drops the selected item 5
  EXPECT_EQ(list.SelectedCount(), 1);
  EXPECT_EQ(CountBits(list), 1);
  list.ResetAndSort();
  EXPECT_EQ(list.SelectedCount(), 0);
  EXPECT_EQ(CountBits(list), 0);
}

// Compares instead of subtracting, because the difference of two pointer-wide values need not fit
// in the int result.
int CompareValues(const void* a, const void* b, void*) {
  const auto x = static_cast<const EList::Item*>(a)->value;
  const auto y = static_cast<const EList::Item*>(b)->value;
  return x < y ? -1 : y < x ? 1 : 0;
}

// Answers 1 while the key lies beyond the entry. The two pointers differ in type: the entry is a
// whole Item, the key a bare Value.
int KeyAfter(void*, const void* entry, const void* key) {
  return *static_cast<const EList::Value*>(key) > static_cast<const EList::Item*>(entry)->value ? 1 : 0;
}

TEST(EList, SortCarriesTheSelectionAndSearchFindsThePlace) {
  EList list;
  Fill(list, "TRPSQ", "RQ");
  list.Sort(CompareValues, nullptr);
  EXPECT_EQ(Letters(list), "PQRST");
  // R was selected at place 1 and Q at place 4. Marks that stayed behind during the sort would
  // give 1 and 4 instead of 1 and 2.
  EXPECT_EQ(list.IsSelected(1), 1);
  EXPECT_EQ(list.IsSelected(2), 1);
  EXPECT_EQ(list.SelectedCount(), 2);
  const EList::Value r = 'R', after = 'Z', before = 'A';
  EXPECT_EQ(list.Search(KeyAfter, nullptr, &r), 2);
  EXPECT_EQ(list.Search(KeyAfter, nullptr, &before), 0);
  // Z lies after all five items, yet the answer is 4, the last index, and not 5. A caller has to
  // look at the entry found to know whether the key is there.
  EXPECT_EQ(list.Search(KeyAfter, nullptr, &after), 4);
}

}  // namespace
