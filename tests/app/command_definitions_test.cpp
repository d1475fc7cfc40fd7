/*
 * Checks that command-line definitions become global built-in variables whose type follows from
 * the text of the value. The tests hand over a list with SetCommandLineDefinitions, turn it into
 * symbols with ApplyCommandLineDefinitions and read the stored objects through the symbol entries.
 */
#include "app/command_definitions.h"

#include <gtest/gtest.h>

#include <cstring>

#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "tests/language/values/values_fixture.h"

namespace {

class CommandDefinitionsTest : public ValuesTest {
 protected:
  // Empties the stored definitions first, as they do not belong to the fixture and would still be
  // there for the next test.
  void TearDown() override {
    SetCommandLineDefinitions({});
    ValuesTest::TearDown();
  }
  // Checks what all the variables have in common and leaves the type to the caller, who must know
  // it before casting object.
  SymbolEntry Defined(const char* name) {
    SymbolEntry entry{};
    EXPECT_TRUE(LookupSymbol(name, &entry, symbolscope::kGlobal)) << name;
    EXPECT_EQ(entry.code, symbolcode::kVariable) << name;
    EXPECT_EQ(entry.builtIn, 1) << name;
    return entry;
  }
};

// Definitions arrive upper-cased from the command line.
TEST_F(CommandDefinitionsTest, ValuesTakeTheTypeTheirTextReadsAs) {
  SetCommandLineDefinitions({"N=5", "X=1.5", "S=ABC", "FLAG", "1X=3", "E=2E3", "T=1.5.2", "U=", "BIG=3000000000"});
  ApplyCommandLineDefinitions();

  SymbolEntry n = Defined("N");
  EXPECT_EQ(n.typeId, typeid_::kInteger);
  EXPECT_EQ(*static_cast<std::int32_t*>(n.object), 5);
  SymbolEntry x = Defined("X");
  EXPECT_EQ(x.typeId, typeid_::kReal);
  EXPECT_EQ(*static_cast<double*>(x.object), 1.5);
  SymbolEntry s = Defined("S");
  EXPECT_EQ(s.typeId, typeid_::kString);
  EXPECT_STREQ(static_cast<char*>(s.object), "ABC");
  // FLAG has no equals sign and gets the INTEGER 1, whereas U= further down has one and gets an
  // empty STRING.
  SymbolEntry flag = Defined("FLAG");
  EXPECT_EQ(flag.typeId, typeid_::kInteger);
  EXPECT_EQ(*static_cast<std::int32_t*>(flag.object), 1);
  // 2E3 is the whole number 2000, yet written with an exponent it reads as REAL.
  SymbolEntry e = Defined("E");
  EXPECT_EQ(e.typeId, typeid_::kReal);
  EXPECT_EQ(*static_cast<double*>(e.object), 2000.0);
  // Not a number as a whole: a string of the text.
  SymbolEntry t = Defined("T");
  EXPECT_EQ(t.typeId, typeid_::kString);
  EXPECT_STREQ(static_cast<char*>(t.object), "1.5.2");
  SymbolEntry u = Defined("U");
  EXPECT_EQ(u.typeId, typeid_::kString);
  EXPECT_STREQ(static_cast<char*>(u.object), "");
  // Beyond the INTEGER range a whole number is REAL.
  SymbolEntry big = Defined("BIG");
  // 3000000000 is above 2147483647, the largest value of the 32-bit integer an INTEGER is read as.
  EXPECT_EQ(big.typeId, typeid_::kReal);
  EXPECT_EQ(*static_cast<double*>(big.object), 3e9);

  // 1X=3 was in the list too, but a name cannot begin with a digit.
  SymbolEntry ignored{};
  EXPECT_FALSE(LookupSymbol("1X", &ignored, symbolscope::kGlobal));
}

// The names that fail contain a blank, have 17 characters or are empty. Looking up the first 16
// characters shows that the long name was not shortened and kept.
TEST_F(CommandDefinitionsTest, InvalidNamesAreSkippedAndLaterDefinitionsWin) {
  SetCommandLineDefinitions({"A B=1", "ABCDEFGHIJKLMNOPQ=1", "=4", "K=1", "K=2"});
  ApplyCommandLineDefinitions();
  SymbolEntry entry{};
  EXPECT_FALSE(LookupSymbol("ABCDEFGHIJKLMNOP", &entry, symbolscope::kGlobal));
  EXPECT_EQ(*static_cast<std::int32_t*>(Defined("K").object), 2);
}

// The value is exactly at the length checked here and has to come through whole.
TEST_F(CommandDefinitionsTest, AStringKeepsAt255Characters) {
  SetCommandLineDefinitions({"S=" + std::string(255, 'Q')});
  ApplyCommandLineDefinitions();
  EXPECT_EQ(std::strlen(static_cast<char*>(Defined("S").object)), 255u);
}

}  // namespace
