/*
 * Checks how definitions given as NAME=value texts become global variables.
 * SetCommandLineDefinitions keeps the list and ApplyCommandLineDefinitions makes the symbols from
 * it, so the tests call them in that order and then look the names up. The text of a value decides
 * whether its variable is INTEGER, REAL or STRING.
 */
#include "app/batch/command_definitions.h"

#include <gtest/gtest.h>

#include <cstring>

#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "tests/language/values/values_fixture.h"

namespace {

class CommandDefinitionsTest : public ValuesTest {
 protected:
  // The list of definitions is kept outside the fixture, so it is emptied here or the next test
  // would start with it.
  void TearDown() override {
    SetCommandLineDefinitions({});
    ValuesTest::TearDown();
  }
  // The checks do not end the test, so a caller that reads through object relies on the name
  // having been found.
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
  struct Case {
    const char* name;
    int typeId;
    double number;     // INTEGER and REAL values
    const char* text;  // STRING values
  };
  const Case cases[] = {
      {"N", typeid_::kInteger, 5, nullptr},
      {"X", typeid_::kReal, 1.5, nullptr},
      {"S", typeid_::kString, 0, "ABC"},
      {"FLAG", typeid_::kInteger, 1, nullptr},  // no value: 1
      {"E", typeid_::kReal, 2000, nullptr},
      {"T", typeid_::kString, 0, "1.5.2"},  // not a number as a whole
      {"U", typeid_::kString, 0, ""},
      {"BIG", typeid_::kReal, 3e9, nullptr},  // beyond the INTEGER range
  };
  SetCommandLineDefinitions({"N=5", "X=1.5", "S=ABC", "FLAG", "1X=3", "E=2E3", "T=1.5.2", "U=", "BIG=3000000000"});
  ApplyCommandLineDefinitions();
  for (const Case& c : cases) {
    const SymbolEntry entry = Defined(c.name);
    EXPECT_EQ(entry.typeId, c.typeId) << c.name;
    // The object is read through a cast chosen by the expected type, so after a mismatch the cast
    // would be wrong.
    if (entry.typeId != c.typeId) continue;
    if (c.typeId == typeid_::kInteger) {
      EXPECT_EQ(*static_cast<std::int32_t*>(entry.object), c.number) << c.name;
    } else if (c.typeId == typeid_::kReal) {
      EXPECT_EQ(*static_cast<double*>(entry.object), c.number) << c.name;
    } else {
      EXPECT_STREQ(static_cast<char*>(entry.object), c.text) << c.name;
    }
  }
  SymbolEntry ignored{};
  EXPECT_FALSE(LookupSymbol("1X", &ignored, symbolscope::kGlobal));
}

// The long name has 17 characters. The lookup uses its first 16, to show that such a name is
// dropped and not cut to fit.
TEST_F(CommandDefinitionsTest, InvalidNamesAreSkippedAndLaterDefinitionsWin) {
  SetCommandLineDefinitions({"A B=1", "ABCDEFGHIJKLMNOPQ=1", "=4", "K=1", "K=2"});
  ApplyCommandLineDefinitions();
  SymbolEntry entry{};
  EXPECT_FALSE(LookupSymbol("ABCDEFGHIJKLMNOP", &entry, symbolscope::kGlobal));
  EXPECT_EQ(*static_cast<std::int32_t*>(Defined("K").object), 2);
}

// The limit counts the value alone: 255 of the 300 letters stay, without S= being counted.
TEST_F(CommandDefinitionsTest, AStringKeepsAtMost255Characters) {
  SetCommandLineDefinitions({"S=" + std::string(300, 'Q')});
  ApplyCommandLineDefinitions();
  EXPECT_EQ(std::strlen(static_cast<char*>(Defined("S").object)), 255u);
}

}  // namespace
