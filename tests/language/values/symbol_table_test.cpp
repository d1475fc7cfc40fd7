// Binding, look-up, deletion and iteration of names in the global and
// local tables, and the reserved-variable setter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "language/values/symbols.h"
#include "tests/language/values/values_fixture.h"
#include "tests/support/scripted_requests.h"

namespace {

using SymbolTableTest = ValuesTest;

// Only the addresses matter: the tests bind these objects and compare pointers, and do not read
// the values.
int dummyA = 1, dummyB = 2, dummyC = 3;

// Three names that fall into one bucket of a fresh global table, so that
// they make a chain of three: N0, N1, ... tried in turn.
std::vector<std::string> ThreeNamesInOneBucket() {
  // The probe is used just to compute buckets and stays empty. Its answers hold for the global
  // table only while that table has the same number of buckets, so the names must be used before
  // it grows. The loop must end: with B buckets, 2B + 1 names put at least three in one of them.
  EHashTable probe(EHashTable::kGlobalBuckets);
  std::map<int, std::vector<std::string>> byBucket;
  for (int i = 0;; ++i) {
    std::string name = "N" + std::to_string(i);
    std::vector<std::string>& names = byBucket[probe.BucketOf(name.c_str())];
    names.push_back(name);
    if (names.size() == 3) return names;
  }
}

TEST_F(SymbolTableTest, DefinedNamesAreFoundInAnyCase) {
  DefineSymbol("ALPHA", &dummyA, symbolcode::kVariable, 1, symbolscope::kNormal);
  SymbolEntry e;
  for (const char* name : {"ALPHA", "alpha", "Alpha"}) {
    ASSERT_TRUE(LookupSymbol(name, &e, symbolscope::kNormal)) << name;
    EXPECT_EQ(e.object, &dummyA);
    EXPECT_EQ(e.code, symbolcode::kVariable);
    EXPECT_EQ(e.typeId, 1);
    EXPECT_EQ(e.builtIn, 0);
    // Names are stored in upper case and padded with blanks to 16 characters. The length is passed
    // explicitly because the test does not rely on a terminator.
    EXPECT_EQ(std::string(e.name.text, 16), "ALPHA           ");
  }
  // A shorter name does not match as a prefix, and a look-up in the local scope does not fall back
  // to the global table.
  EXPECT_FALSE(LookupSymbol("ALPH", &e, symbolscope::kNormal));
  EXPECT_FALSE(LookupSymbol("ALPHA", &e, symbolscope::kLocal));
}

TEST_F(SymbolTableTest, RedefinitionOverwritesInPlaceAndBuiltInsAreMarked) {
  // One bucket, a chain of three.
  const std::vector<std::string> names = ThreeNamesInOneBucket();
  const char* head = names[0].c_str();
  const char* middle = names[1].c_str();
  const char* last = names[2].c_str();
  DefineSymbol(head, &dummyA, symbolcode::kVariable, 1, symbolscope::kNormal);
  DefineSymbol(middle, &dummyB, symbolcode::kVariable, 2, symbolscope::kNormal);
  DefineSymbol(last, &dummyC, symbolcode::kVariable, 5, symbolscope::kBuiltIn);
  ASSERT_EQ(global->BucketOf(head), global->BucketOf(last));
  // The address is kept so that the redefinition can be shown to reuse the same entry instead of
  // adding a second one to the chain.
  SymbolEntry* before = global->Find(middle, nullptr);
  ASSERT_NE(before, global->Bucket(global->BucketOf(middle)));  // a chained entry
  std::string lower = names[1];
  // The names are an N followed by digits, so changing this letter gives the same name in another
  // case.
  lower[0] = 'n';
  DefineSymbol(lower.c_str(), &dummyC, symbolcode::kProcedure, 0, symbolscope::kNormal);
  SymbolEntry e;
  EXPECT_EQ(global->Find(middle, &e), before);
  EXPECT_EQ(e.object, &dummyC);
  EXPECT_EQ(e.code, symbolcode::kProcedure);
  ASSERT_TRUE(LookupSymbol(last, &e, symbolscope::kNormal));
  EXPECT_EQ(e.builtIn, 1);
  // The mark follows the latest definition: binding the name again with normal scope clears it.
  DefineSymbol(last, &dummyC, symbolcode::kVariable, 5, symbolscope::kNormal);
  ASSERT_TRUE(LookupSymbol(last, &e, symbolscope::kNormal));
  EXPECT_EQ(e.builtIn, 0);
}

TEST_F(SymbolTableTest, DeletionFromEveryPlaceInAChain) {
  struct Case {
    std::string removed;
    const char* why;
  };
  const std::vector<std::string> chain = ThreeNamesInOneBucket();
  // The chain follows the order of definition, so the three names are its head, middle and end.
  // Each place needs its own relinking on deletion, and the absent name must leave all three
  // entries alone.
  const Case cases[] = {{chain[0], "head with successors"},
                        {chain[1], "middle of the chain"},
                        {chain[2], "end of the chain"},
                        {"XYZZY", "absent: ignored"}};
  for (const Case& c : cases) {
    EHashTable table(EHashTable::kGlobalBuckets);
    // Each case gets a fresh table in place of the global one, so no deletion carries over. The
    // table dies at the end of the pass, which is why the fixture's table is put back after the
    // loop.
    Symbols().global = &table;
    int n = 0;
    for (const std::string& name : chain)
      DefineSymbol(name.c_str(), &dummyA, symbolcode::kVariable, ++n, symbolscope::kNormal);
    DeleteGlobalSymbol(c.removed.c_str());
    EXPECT_EQ(table.EntryCount(), c.removed == "XYZZY" ? 3 : 2) << c.why;
    n = 0;
    for (const std::string& name : chain) {
      ++n;
      SymbolEntry e;
      const bool found = LookupSymbol(name.c_str(), &e, symbolscope::kNormal);
      EXPECT_EQ(found, name != c.removed) << c.why << ": " << name;
      if (found) {
        EXPECT_EQ(e.typeId, n) << c.why << ": " << name;
      }
    }
  }
  Symbols().global = global;
  // A lone entry leaves an empty bucket that takes the next name.
  DefineSymbol("LONE", &dummyA, symbolcode::kVariable, 1, symbolscope::kNormal);
  DeleteGlobalSymbol("LONE");
  EXPECT_EQ(global->Find("LONE", nullptr), nullptr);
  DefineSymbol("LONE", &dummyB, symbolcode::kVariable, 2, symbolscope::kNormal);
  // A first entry sits in the bucket itself, so the new binding must be found at the bucket's own
  // address and not in a chained entry.
  EXPECT_EQ(global->Find("LONE", nullptr), global->Bucket(global->BucketOf("LONE")));
}

// Names that differ only in their digits (C0 ... C299999, the headings of
// a wide file) spread over buckets that double as the names outnumber
// them: every chain stays short, every name is found and listed once, and
// deletion still finds its entry after the table has grown.
TEST_F(SymbolTableTest, ManyNamesKeepShortChains) {
  constexpr int kNames = 300000;
  // Static because 300000 integers are too much to put on the stack safely. Each name gets its own
  // address, so the look-ups below can tell a wrong entry from the right one.
  static int objects[kNames];
  for (int i = 0; i < kNames; ++i)
    DefineSymbol(("C" + std::to_string(i)).c_str(), &objects[i], symbolcode::kVariable, 2, symbolscope::kNormal);
  EXPECT_EQ(global->EntryCount(), kNames);
  EXPECT_GE(global->BucketCount(), kNames);
  int longest = 0;
  for (int b = 0; b < global->BucketCount(); ++b) {
    int length = 0;
    // An empty bucket is still an entry, with a blank where its name would start, so a null test
    // alone would count it as a chain of one.
    for (SymbolEntry* e = global->Bucket(b); e && e->name.text[0] != ' '; e = e->next) ++length;
    longest = std::max(longest, length);
  }
  // Names thrown at random into as many buckets as names give a longest
  // chain of about 8 or 9; a byte sum gave thousands.
  EXPECT_LE(longest, 12);
  SymbolEntry e;
  // The step of 997 samples 301 names across the whole range, asked for in lower case.
  for (int i = 0; i < kNames; i += 997) {
    ASSERT_TRUE(LookupSymbol(("c" + std::to_string(i)).c_str(), &e, symbolscope::kNormal)) << i;
    EXPECT_EQ(e.object, &objects[i]);
  }
  std::set<std::string> listed;
  global->ForEachEntry([&](const SymbolEntry& entry) {
    // Stored names fill a fixed width, so the text needs one character more for the terminator.
    char text[kNameLength + 1];
    NameToString(text, entry.name);
    listed.insert(text);
  });
  EXPECT_EQ(listed.size(), static_cast<std::size_t>(kNames));
  DeleteGlobalSymbol("C12345");
  EXPECT_FALSE(LookupSymbol("C12345", &e, symbolscope::kNormal));
  EXPECT_TRUE(LookupSymbol("C12346", &e, symbolscope::kNormal));
  EXPECT_EQ(global->EntryCount(), kNames - 1);
}

// A table made at the size the growth would reach for its entries ends as
// one grown to it: as many buckets, and every bucket's chain in the same
// order, so the listings that walk the buckets do not change.
TEST_F(SymbolTableTest, ATableMadeAtTheSizeItWouldGrowToEndsTheSame) {
  for (long entries : {1L, 499L, 500L, 501L, 539L, 1000L, 1001L, 2600L}) {
    EHashTable grown(EHashTable::kGlobalBuckets);
    EHashTable made(EHashTable::BucketsHolding(EHashTable::kGlobalBuckets, entries));
    for (long i = 0; i < entries; ++i) {
      // 7919 and 100003 share no factor, so these numbers do not repeat within the counts used,
      // yet they come in scattered order: i = 13 gives 102947 - 100003 = 2944, the name V2944.
      const std::string name = "V" + std::to_string(i * 7919 % 100003);
      bool isNew = false;
      grown.Bind(name.c_str(), &dummyA, symbolcode::kVariable, 1, false, isNew);
      made.Bind(name.c_str(), &dummyA, symbolcode::kVariable, 1, false, isNew);
    }
    EXPECT_EQ(made.BucketCount(), grown.BucketCount()) << entries;
    // The names go into a vector, not a set, because the order of the listing is what must agree.
    const auto listing = [](const EHashTable& table) {
      std::vector<std::string> names;
      table.ForEachEntry([&](const SymbolEntry& e) { names.emplace_back(e.name.text, kNameLength); });
      return names;
    };
    EXPECT_EQ(listing(made), listing(grown)) << entries;
  }
  // The limit is inclusive: 500 entries still fit 500 buckets, and one more doubles them to 1000.
  // The counts tried above lie on both sides of such steps.
  EXPECT_EQ(EHashTable::BucketsHolding(500, 500), 500);
  EXPECT_EQ(EHashTable::BucketsHolding(500, 501), 1000);
}

TEST_F(SymbolTableTest, DeletedMarkHidesANameFromLookupButNotFromFind) {
  // A name marked as deleted keeps its entry in the table. Code that calls Find directly must
  // therefore check the code itself, as LookupSymbol reports the name as absent.
  DefineSymbol("GONE", &dummyA, symbolcode::kDeleted, 2, symbolscope::kNormal);
  SymbolEntry e;
  EXPECT_FALSE(LookupSymbol("GONE", &e, symbolscope::kNormal));
  EXPECT_NE(global->Find("GONE", &e), nullptr);
  // FindOrCreateVariable treats it as absent and binds a new variable.
  void* v = FindOrCreateVariable("GONE", 2);
  ASSERT_NE(v, nullptr);
  EXPECT_NE(v, &dummyA);
  // The new REAL variable starts as missing, not as zero.
  EXPECT_TRUE(IsNA(*static_cast<double*>(v)));
  ASSERT_TRUE(LookupSymbol("GONE", &e, symbolscope::kNormal));
  EXPECT_EQ(e.code, symbolcode::kVariable);
}

TEST_F(SymbolTableTest, FindOrCreateVariableKeepsOneBindingPerName) {
  void* v = FindOrCreateVariable("X", 2);
  // The second call returns the same object, so earlier holders of the pointer stay valid. Asking
  // for another type raises an error instead of rebinding the name.
  EXPECT_EQ(FindOrCreateVariable("x", 2), v);
  EXPECT_EQ(RaisedNumber([] { FindOrCreateVariable("X", 1); }), 101);
  DefineSymbol("P", &dummyA, symbolcode::kProcedure, 0, symbolscope::kNormal);
  // The type number 0 agrees with the entry, but the name is bound to a procedure, so it is
  // refused all the same.
  EXPECT_EQ(RaisedNumber([] { FindOrCreateVariable("P", 0); }), 101);
  EXPECT_EQ(RaisedNumber([] { RaiseWrongTypeError("X", 2); }), 1847);
}

TEST_F(SymbolTableTest, ALocalHidesAGlobalOnlyWhileItsBlockIsCompiled) {
  int line = 10;
  Symbols().currentLine = [] { return 17; };
  DefineSymbol("N", &dummyA, symbolcode::kVariable, 2, symbolscope::kNormal);
  EnterBlock(line);
  DefineSymbol("N", &dummyB, symbolcode::kLocal, 1, symbolscope::kLocal);
  DefineSymbol("UNUSED", &dummyC, symbolcode::kByValue, 1, symbolscope::kLocal);
  SymbolEntry e;
  ASSERT_TRUE(LookupSymbol("N", &e, symbolscope::kNormal));
  EXPECT_EQ(e.object, &dummyB);
  // Lines count from 1 at the start of the block: 17 - 10 + 1 = 8.
  EXPECT_EQ(e.firstUseLine, 17 - line + 1);
  // The global scope passes over the local table, so the hidden variable can still be reached
  // while the block is open.
  ASSERT_TRUE(LookupSymbol("N", &e, symbolscope::kGlobal));
  EXPECT_EQ(e.object, &dummyA);
  // The block's end: its unused names are listed when the switch is on.
  Symbols().symbolUseTrace = true;
  // This comes before LeaveBlock, while the block's names are still bound. N was looked up above
  // and counts as used, so the single line is about UNUSED.
  local->ListNeverUsed("MYPROC");
  LeaveBlock();
  ASSERT_TRUE(LookupSymbol("N", &e, symbolscope::kNormal));
  EXPECT_EQ(e.object, &dummyA);
  FlushOutputLine();
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_NE(sink.lines[0].find("UNUSED Declared as INTEGER. Not Used"), std::string::npos)
      << sink.lines[0];
  EXPECT_EQ(sink.lines[0].rfind("MYPROC, ", 0), 0u) << sink.lines[0];
}

TEST_F(SymbolTableTest, GlobalUseIsTracedOncePerNameWhileCompiling) {
  Symbols().currentLine = [] { return 25; };
  DefineSymbol("SIGMA", &dummyA, symbolcode::kVariable, 2, symbolscope::kNormal);
  DefineSymbol("%NOBS", &dummyB, symbolcode::kVariable, 1, symbolscope::kNormal);
  DefineSymbol("SQRT", &dummyC, symbolcode::kFunction, 82, symbolscope::kBuiltIn);
  DefineSymbol("SHOW", &dummyC, symbolcode::kProcedure, 0, symbolscope::kNormal);
  EnterBlock(20);
  Symbols().symbolUseTrace = true;
  SymbolEntry e;
  // Five look-ups, with SIGMA asked for twice, must together leave a single line.
  for (const char* name : {"SIGMA", "SIGMA", "%NOBS", "SQRT", "SHOW"})
    EXPECT_TRUE(LookupSymbol(name, &e, symbolscope::kNormal));
  // The line waits for the end of the statement being compiled.
  FlushOutputLine();
  EXPECT_TRUE(sink.lines.empty());
  PrintGlobalUseTrace();
  FlushOutputLine();
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].rfind("MYPROC, line 6", 0), 0u) << sink.lines[0];
  EXPECT_NE(sink.lines[0].find("Using SIGMA as REAL"), std::string::npos) << sink.lines[0];
}

TEST_F(SymbolTableTest, DefiningAGlobalTellsTheWindowsFirst) {
  // Static so that the callback can reach them without a capture. They outlive one run of the
  // test, which is why both are set again below.
  static bool presentWhenTold;
  static int told;
  presentWhenTold = false;
  told = 0;
  Symbols().variablesChanged = [] {
    ++told;
    // The look-up runs inside the callback, so it sees the table as it is at that moment: the name
    // is not bound yet, and a callback cannot read the new variable.
    presentWhenTold = LookupSymbol("FRESH", nullptr, symbolscope::kGlobal);
  };
  DefineSymbol("FRESH", &dummyA, symbolcode::kVariable, 1, symbolscope::kGlobal);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(presentWhenTold);
  // A definition with normal scope does not call back, so the count stays at 1.
  DefineSymbol("QUIET", &dummyA, symbolcode::kVariable, 1, symbolscope::kNormal);
  EXPECT_EQ(told, 1);
}

TEST_F(SymbolTableTest, IterationFiltersBuiltIns) {
  const std::set<std::string> builtIns = {"SQRT", "LOG", "%NOBS"};
  const std::set<std::string> others = {"A", "B", "LONGERNAME12345"};
  for (const auto& n : builtIns) DefineSymbol(n.c_str(), &dummyA, 696, 82, symbolscope::kBuiltIn);
  for (const auto& n : others) DefineSymbol(n.c_str(), &dummyB, 610, 2, symbolscope::kNormal);
  auto collect = [](int filter) {
    std::set<std::string> names;
    // The position of the walk is kept between calls, so each walk must begin here before
    // NextGlobalSymbol is used. Filter 0 gives all names, 1 the built-in ones and 2 the others.
    BeginGlobalSymbols(filter);
    // Room for 16 characters and a terminator.
    char name[17];
    int code, typeId;
    void* object;
    while (NextGlobalSymbol(name, code, typeId, object)) names.insert(name);
    return names;
  };
  std::set<std::string> all = builtIns;
  all.insert(others.begin(), others.end());
  EXPECT_EQ(collect(0), all);
  EXPECT_EQ(collect(1), builtIns);
  EXPECT_EQ(collect(2), others);
}

TEST_F(SymbolTableTest, TypeDescriptions) {
  struct Case {
    int code, typeId;
    const char* text;
  };
  // The code is looked at before the type: 696 and 698 share type 82 but read differently, while
  // 610 and 613 are described by their type alone. For 701 the type supplies the signature.
  const Case cases[] = {{695, 0, "PROCEDURE"},       {696, 82, "FUNCTION"},
                        {698, 82, "User Function"},  {610, 23, "SERIES[REAL]"},
                        {613, 1, "INTEGER"},         {701, 66, "FUNCTION(REAL,,)-->ANY"}};
  for (const Case& c : cases) EXPECT_EQ(DescribeSymbolType(c.code, c.typeId), c.text);
  EXPECT_TRUE(IsVariableOfType(614, 2, 2));
  // The types agree here, so it is the code 611 that fails. On the next line the code 610 is that
  // of a variable and the types differ.
  EXPECT_FALSE(IsVariableOfType(611, 2, 2));
  EXPECT_FALSE(IsVariableOfType(610, 2, 1));
  EXPECT_EQ(RaisedNumber([] { RaiseSymbolTypeError("F", 696, 82); }), 101);
}

TEST_F(SymbolTableTest, PrintedTableListsEveryEntryWithItsType) {
  DefineSymbol("SHOW", &dummyA, symbolcode::kProcedure, 0, symbolscope::kNormal);
  DefineSymbol("Y", &dummyB, symbolcode::kByAddress, 23, symbolscope::kNormal);
  PrintSymbolTable();
  FlushOutputLine();
  // The order of the listing depends on the buckets the names fall into, so lines are compared as
  // sets, with their line ends removed first.
  std::set<std::string> lines(sink.lines.begin(), sink.lines.end());
  const std::set<std::string> expected = {"SHOW              PROCEDURE", "Y                 SERIES[REAL]"};
  std::set<std::string> trimmed;
  for (auto l : lines) {
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    trimmed.insert(l);
  }
  EXPECT_EQ(trimmed, expected);
}

TEST_F(SymbolTableTest, ReservedScalarsTakeIntegerAndRealValuesOnly) {
  void* nobs = FindOrCreateVariable("%NOBS", 1);
  void* rss = FindOrCreateVariable("%RSS", 2);
  void* label = FindOrCreateVariable("%LABEL", 5);
  // The label must come through a call that passes a REAL. Copying its eight bytes would overwrite
  // this text.
  std::strcpy(static_cast<char*>(label), "kept");
  const std::int32_t n = 42;
  const double r = 2.5;
  // The source is an untyped address, so the caller must point at a value of the variable's own
  // type: four bytes for INTEGER, eight for REAL.
  SetReservedScalar("%NOBS", &n);
  SetReservedScalar("%RSS", &r);
  SetReservedScalar("%LABEL", &r);
  EXPECT_EQ(*static_cast<std::int32_t*>(nobs), 42);
  EXPECT_EQ(*static_cast<double*>(rss), 2.5);
  EXPECT_STREQ(static_cast<char*>(label), "kept");

  static std::string alerted;
  alerted.clear();
  testsupport::ScriptedRequests requests;
  requests.alert = [](const char* text) {
    alerted = text;
    return 1;
  };
  // The deleted name is bound to the storage of %RSS on purpose. If the setter ignored the mark it
  // would change that value, which the last check expects to be 2.5 still.
  DefineSymbol("%GONE", rss, symbolcode::kDeleted, 2, symbolscope::kNormal);
  // An unknown name brings up an alert and does not raise an error, so the test goes on to the
  // next call.
  SetReservedScalar("%MISSING", &r);
  EXPECT_EQ(alerted, "Program Error - %MISSING not Defined");
  SetReservedScalar("%GONE", &n);
  EXPECT_EQ(alerted, "Program Error - %GONE not Defined");
  EXPECT_EQ(*static_cast<double*>(rss), 2.5);
}

}  // namespace
