// Compatibility of types, the predicates on type ids and the derived types.
#include <gtest/gtest.h>

#include "language/values/type_relations.h"
#include "tests/language/values/values_fixture.h"

namespace {

// Checks the rules that relate one type id to another: whether a value of one type may stand where
// another is expected, what kind of thing an id is, and which id results from building, unwrapping
// or substituting types. The functions under test take bare ids and no table; they work on the
// current type table, which the fixture sets before each test. Expected values are therefore
// either fixed predefined ids or, for types added during a test, the names that the same table
// gives them.
class TypeRelationsTest : public ValuesTest {
 protected:
  int Id(int kind, int sub, int sub2 = 0) { return types->Find(kind, sub, sub2); }
};

TEST_F(TypeRelationsTest, Compatibility) {
  struct Case {
    int a, b;
    bool compatible;
    const char* why;
  };
  // The first id is the type at hand, the second the one expected, and the order matters: 364
  // passes for 391 but not the reverse. Container kinds widen only along certain steps, such as
  // VECTOR to RECTANGULAR to MATRIX, and the element types must agree too, so 17 does not pass for
  // 14.
  const Case cases[] = {
      {2, 2, true, "same type"},
      {2, 1, false, "REAL is no INTEGER"},
      {1, 2, false, "INTEGER is no REAL"},
      {2, 33, true, "anything goes where ANY is expected"},
      {66, 33, true, "a FUNCTION where ANY is expected"},
      {416, 33, true, "an alternative where ANY is expected"},
      {2, 38, false, "the second ANY accepts only by the other rules"},
      {33, 38, false, "ANY is not the second ANY"},
      {14, 15, true, "VECTOR[REAL] as RECTANGULAR[REAL]"},
      {15, 36, true, "RECTANGULAR[REAL] as MATRIX[REAL]"},
      {17, 14, false, "VECTOR[COMPLEX] is no VECTOR[REAL]"},
      {23, 24, false, "SERIES[REAL] is no SERIES[COMPLEX]"},
      {23, 35, true, "SERIES[REAL] as SERIES[ANY]"},
      {14, 23, false, "a VECTOR is no SERIES"},
      {6, 416, true, "EQUATION as EQUATION or FRML[REAL]"},
      {13, 416, true, "FRML[REAL] as EQUATION or FRML[REAL]"},
      {2, 416, false, "REAL is neither"},
      {364, 391, true, "LIST of the second ANY as LIST[ANY]"},
      {391, 364, false, "LIST[ANY] as LIST of the second ANY"},
      {79, 82, true, "FUNCTIONs with the same result; arguments not compared"},
      {80, 82, false, "FUNCTIONs with different results"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCompatible(c.a, c.b), c.compatible) << c.why;
}

TEST_F(TypeRelationsTest, Predicates) {
  struct Case {
    int id;
    bool seriesOrFrml, container, object, carriesName;
  };
  // The predicates are independent: REGRESSION is an object without a name, a reference carries a
  // name without being an object, and a FUNCTION is a container but no object.
  const Case cases[] = {
      {1, false, false, false, false},  // INTEGER
      {5, false, false, false, false},  // STRING
      {6, false, false, true, true},    // EQUATION
      {8, false, false, true, true},    // PARMSET
      {9, false, false, true, false},   // REGRESSION
      {11, false, false, true, true},   // REPORT
      {12, false, false, false, false}, // CONSTANT[INTEGER]
      {13, true, true, true, true},     // FRML[REAL]
      {14, false, true, true, true},    // VECTOR[REAL]
      {23, true, true, true, true},     // SERIES[REAL]
      {391, false, true, true, true},   // LIST[ANY]
      {66, false, true, false, false},  // a FUNCTION
      {75, false, false, false, false}, // POINTER[ANY]
      {41, false, false, false, true},  // a reference
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSeriesOrFrml(c.id), c.seriesOrFrml) << c.id;
    EXPECT_EQ(IsContainer(c.id), c.container) << c.id;
    EXPECT_EQ(IsObjectType(c.id), c.object) << c.id;
    EXPECT_EQ(CarriesName(c.id), c.carriesName) << c.id;
  }
}

TEST_F(TypeRelationsTest, DerivedTypesLandOnTheirPredefinedIds) {
  // The argument ids end with -1, so the list needs no count; -1 alone means no arguments, as for
  // 87 below.
  const int real2[] = {2, 2, -1};
  EXPECT_EQ(BuildFunctionType(2, real2), 84);
  const int none[] = {-1};
  EXPECT_EQ(BuildFunctionType(1, none), 87);
  const int one[] = {1, -1};
  EXPECT_EQ(BuildFunctionType(2, one), 79);
  // Container kinds run from the outside in, then comes the element id and the closing -1. Built
  // from the inside, kind 1 of 2 is 14, and kind 6 of 14 is 31.
  const int seriesOfVector[] = {6, 1, 2, -1};  // SERIES[VECTOR[REAL]]
  EXPECT_EQ(BuildNestedType(seriesOfVector), 31);
  EXPECT_EQ(GetFormulaType(2), 45);
  EXPECT_EQ(ElementReferenceType(14), 42);
  EXPECT_EQ(ElementReferenceType(Id(16, 0, 14)), 42);  // through a reference
  EXPECT_EQ(ElementPointerType(391), 75);
  EXPECT_EQ(DereferenceType(41), 1);
  // A type that is no reference comes back unchanged, so callers need not test for one first.
  EXPECT_EQ(DereferenceType(14), 14);
  EXPECT_EQ(ReferenceForm(41), 2);
  EXPECT_EQ(ReferenceForm(14), 0);
}

TEST_F(TypeRelationsTest, NewDerivedTypesHaveTheirKeys) {
  const int listOfVectorOfLabel[] = {8, 1, 4, -1};
  const int t = BuildNestedType(listOfVectorOfLabel);
  EXPECT_EQ(types->TypeName(t), "LIST[VECTOR[LABEL]]");
  const int listOfReal = SubstituteAny(391, 2);
  EXPECT_EQ(types->TypeName(listOfReal), "LIST[REAL]");
  // Substitution reaches below the top level: 35 is SERIES[ANY], so replacing ANY by 3 changes the
  // SERIES and then the VECTOR around it.
  const int vectorOfComplexSeries = SubstituteAny(types->FindOrAdd(1, 35), 3);
  EXPECT_EQ(types->TypeName(vectorOfComplexSeries), "VECTOR[SERIES[COMPLEX]]");
  EXPECT_EQ(SubstituteAny(33, 5), 5);                    // ANY alone
  EXPECT_EQ(SubstituteAny(14, 1), 14);                   // nothing to replace
}

TEST_F(TypeRelationsTest, ArgumentsOfAList) {
  // 69: (INTEGER by address, INTEGER, INTEGER, a deferred ANY)
  struct Case {
    int list, n, type;
  };
  // A list is a chain of pairs, the first argument in sub and the rest in sub2. For 65, argument 0
  // is its sub, 2, and later ones come from the list 64. The result is the type itself, without
  // its by-address or by-value form.
  const Case cases[] = {
      {69, 0, 1}, {69, 1, 1}, {69, 2, 1}, {69, 3, 33}, {69, 9, 33},  // past the end: the last
      {65, 0, 2}, {65, 1, 33}, {65, 2, 33},
      {2, 0, 2},  {2, 4, 2},  // a single argument
      {41, 0, 1},             // a reference is unwrapped
  };
  for (const Case& c : cases) EXPECT_EQ(ArgumentType(c.list, c.n), c.type) << c.list << " " << c.n;
}

TEST_F(TypeRelationsTest, MatchingElementTypes) {
  // Both types are unwrapped a level at a time while the first is a container. For 29 and 30 that
  // takes two steps and ends at REAL; for 29 and 14 the second runs out after one, hence -1.
  EXPECT_EQ(MatchElementType(14, 15), 2);
  EXPECT_EQ(MatchElementType(14, 2), -1);
  EXPECT_EQ(MatchElementType(29, 30), 2);   // VECTOR[SERIES[REAL]] against RECTANGULAR[SERIES[REAL]]
  EXPECT_EQ(MatchElementType(29, 14), -1);  // not a container as deep
  EXPECT_EQ(MatchElementType(2, 17), 3);    // no container: the sub of b
}

TEST_F(TypeRelationsTest, MismatchNamesBothTypes) {
  // The required type comes first and the given one second; the flag does not change the number.
  EXPECT_EQ(RaisedNumber([] { RaiseTypeMismatch(14, 2, false); }), 122);
  EXPECT_EQ(RaisedNumber([] { RaiseTypeMismatch(14, 2, true); }), 122);
}

}  // namespace
