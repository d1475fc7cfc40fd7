// Reading type names: shorthands, basic names, containers, FUNCTION
// signatures, aliases, and the input errors of malformed names.
#include <gtest/gtest.h>

#include <string>

#include "core/text/char_source.h"
#include "language/values/predefined_types.h"
#include "tests/language/values/values_fixture.h"

namespace {

// Checks how text becomes a type id: each case wraps a string in a source, lets the fixture's type
// table parse it and compares the id, or the number of the input error. Parsing adds the types
// that the text needs, so the tests parse first and then look up the expected key, built from the
// ids of its parts. The table is new for each test, so aliases and types added in one do not reach
// another.
class TypeParserTest : public ValuesTest {
 protected:
  int Parse(const std::string& text) {
    StringSource source(text);
    return types->ParseTypeFrom(source);
  }
  // Gives 0 when the text parses without an error, which the test of the limits relies on.
  int ParseError(const std::string& text) {
    return RaisedNumber([&] { Parse(text); });
  }
  // Looks up without adding: a key not yet in the table gives -1, so the type has to be parsed
  // before it is asked for here.
  int Id(int kind, int sub, int sub2 = 0) { return types->Find(kind, sub, sub2); }
};

TEST_F(TypeParserTest, NamesGiveTheirPredefinedIds) {
  struct Case {
    const char* text;
    int id;
  };
  // A shorthand and its full form share an id: VECTOR and VECTOR[REAL] are both 14. Empty or blank
  // text is no error but type 0.
  const Case cases[] = {
      {"VECTOR", 14},         {"VECTOR[REAL]", 14},   {"vector[real]", 14}, {"INTEGER", 1},
      {"REAL", 2},            {"SERIES[REAL]", 23},   {"SERIES", 23},       {"SER", 23},
      {"RECTANGULAR", 15},    {"SYMMETRIC", 16},      {"FRML", 13},         {"STRING", 5},
      {"PARMSET", 8},         {"REPORT", 11},         {"ANY", 33},          {"POLY", 38},
      {"CVECTOR", 17},        {"CMATRIX", 18},        {"LVECTOR", 19},      {"INDEX", 21},
      {"IMATRIX", 22},        {"TABLE", 22},          {"RLIST", 21},        {"CSERIES", 24},
      {"LSERIES", 25},        {"MATRIX[REAL]", 36},   {"LIST[ANY]", 391},   {"PTR[ANY]", 75},
      {"SERIES[INTEGER]", 26}, {"  VECTOR", 14},      {"", 0},              {"   ", 0},
      {"FUNCTION[REAL]()", 88},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.id) << c.text;
}

TEST_F(TypeParserTest, NestedContainersMakeNewTypesFromTheInsideOut) {
  const int t = Parse("LIST[VECTOR[LABEL]]");
  EXPECT_EQ(t, Id(8, 19));
  // VECTOR[LABEL] is already there as 19, so only the LIST around it takes a new id.
  EXPECT_GE(t, kPredefinedTypeCount);
  EXPECT_EQ(types->TypeName(t), "LIST[VECTOR[LABEL]]");
  EXPECT_EQ(Parse("list[vector[label]]"), t);
  const int h = Parse("HASH[SERIES[COMPLEX]]");
  EXPECT_EQ(h, Id(9, 24));
}

TEST_F(TypeParserTest, FunctionSignaturesFoldTheirArgumentsIntoPairs) {
  const int f = Parse("FUNCTION[REAL](INTEGER,SERIES*)");
  const TypeKey k = types->Key(f);
  EXPECT_EQ(k.kind, 10);
  EXPECT_EQ(k.sub, 2);
  // (by value INTEGER, by address SERIES[REAL])
  EXPECT_EQ(k.sub2, Id(14, Id(16, 0, 1), Id(16, 3, 23)));
  // An argument by value prints as nothing, which leaves a bare comma after the parenthesis.
  EXPECT_EQ(types->TypeName(f), "FUNCTION(,Variable/Array Element[SERIES[REAL]])-->REAL");
  // One argument is its own list; three nest to the right.
  EXPECT_EQ(types->Key(Parse("FUNCTION[INTEGER](REAL)")).sub2, Id(16, 0, 2));
  const int three = Parse("FUNCTION[ANY](REAL,REAL,REAL)");
  const int byValueReal = Id(16, 0, 2);
  EXPECT_EQ(types->Key(three).sub2, Id(14, byValueReal, Id(14, byValueReal, byValueReal)));
  EXPECT_EQ(Parse("FUNCTION[VECTOR[REAL]](VECTOR*)"), Parse("FUNCTION[VECTOR](VECTOR[REAL]*)"));
}

TEST_F(TypeParserTest, AliasesComeBeforeShorthandsAndBasicNames) {
  // An alias stands for an id, so its type is parsed first.
  types->AddAlias("REALLIST", Parse("LIST[REAL]"));
  types->AddAlias("SERIOUS", 1);
  EXPECT_EQ(Parse("REALLIST"), Id(8, 2));
  EXPECT_EQ(Parse("serious"), 1);  // not SERIES[REAL]
  const int nested = Parse("VECTOR[REALLIST]");
  EXPECT_EQ(nested, Id(1, Id(8, 2)));
}

TEST_F(TypeParserTest, MalformedNamesAreInputErrors) {
  struct Case {
    const char* text;
    int error;
  };
  // A missing name is 103 wherever a type is required, unlike wholly empty text. The bracket
  // decides between 108 and 109: WIDGET[REAL] fails as a container, WIDGET alone as a type.
  const Case cases[] = {
      {"MATRIX", 109},   {"LIST", 109},           {"HASH", 109},
      {"FUNCTION", 109}, {"POINTER", 109},        {"WIDGET", 109},
      {"[REAL]", 103},   {"VECTOR[]", 103},       {"WIDGET[REAL]", 108},
      {"VECTOR[REAL", 110}, {"VECTOR[REAL)", 110}, {"VECTOR[WIDGET]", 109},
      {"FUNCTION[REAL]", 120},                    // no argument list
      {"FUNCTION[REAL](INTEGER;REAL)", 120},      // wrong separator
      {"FUNCTION[REAL](INTEGER REAL)", 120},      // a blank is no separator
      {"FUNCTION[REAL](INTEGER,)", 103},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseError(c.text), c.error) << c.text;
}

TEST_F(TypeParserTest, ArgumentCountAndNestingDepthAreBounded) {
  auto arguments = [](int n) {
    std::string text = "FUNCTION[REAL](";
    for (int i = 0; i < n; ++i) text += i ? ",REAL" : "REAL";
    return text + ")";
  };
  EXPECT_EQ(ParseError(arguments(TypeTable::kMaxArguments)), 0);
  EXPECT_EQ(ParseError(arguments(TypeTable::kMaxArguments + 1)), 1541);

  auto nested = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "LIST[";
    text += "REAL";
    for (int i = 0; i < n; ++i) text += "]";
    return text;
  };
  EXPECT_EQ(ParseError(nested(50)), 0);
  // The two depths only enclose the limit; its exact value is not fixed here.
  EXPECT_EQ(ParseError(nested(10000)), 1542);
}

}  // namespace
