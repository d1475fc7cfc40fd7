// Types of operands: conversions, new variables, mismatch messages,
// subscripts, lags, calls and in-line matrices.
#include <gtest/gtest.h>

#include "language/expressions/type_conversion.h"
#include "tests/language/expressions/expression_fixture.h"

namespace {

// Compiles expressions against variables of declared types and checks the error, the postfix code,
// the result type and the printed explanation. Type and Reference find or create a type number, so
// the same parts give the same number and types can be compared as integers. Defined looks a name
// up afterwards to see which type the compiler gave it. Postfix, ResultType and the other results
// belong to the latest Compile.
class TypingTest : public ExpressionTest {
 protected:
  int Type(int kind, int sub) { return CurrentTypeTable().FindOrAdd(kind, sub); }
  int Reference(int form, int inner) {
    return CurrentTypeTable().FindOrAddKey(typekind::kReference, form, inner);
  }
  int Defined(const char* name) {
    // A name missing from the global scope gives -1, so that a comparison with an expected type
    // fails instead of reading an empty entry.
    SymbolEntry e{};
    return LookupSymbol(name, &e, symbolscope::kGlobal) ? e.typeId : -1;
  }
};

TEST_F(TypingTest, ConversionCodesFollowTheTable) {
  const int vec = typeid_::kVectorReal, rect = typeid_::kRectangularReal, sym = typeid_::kSymmetricReal;
  const int series = typeid_::kSeriesReal, matrix = typeid_::kMatrixReal;
  struct Case {
    int from, to, code;
  };
  // Conversions have a direction: INTEGER to REAL has code 574, but REAL to INTEGER is impossible.
  // A rectangular matrix passes as a general matrix with no code at all, whereas becoming
  // symmetric needs 585.
  const Case cases[] = {
      {1, 1, kConvertNothing},
      {1, 2, 574},
      {2, 1, kConvertImpossible},
      {1, 3, 575},
      {2, 3, 582},
      {4, 5, 579},
      {5, 4, 580},
      {series, 1, 581},
      {1, series, 576},
      {2, rect, 584},
      {series, vec, 583},
      {rect, sym, 585},
      {vec, rect, 586},
      {sym, vec, 587},
      {rect, matrix, kConvertNothing},
      {5, 1, kConvertImpossible},
      {6, 7, 590},
      {1, Reference(2, 1), kConvertByAddress},
      {1, Reference(3, 2), kConvertImpossible},
      {5, typeid_::kAny, kConvertNothing},
      {Type(typekind::kMatrix, typeid_::kInteger), matrix, 589},
      {Type(typekind::kList, typeid_::kReal), vec, 592},
      {vec, Type(typekind::kList, typeid_::kReal), 593},
  };
  for (const Case& c : cases) EXPECT_EQ(ConversionCode(c.from, c.to), c.code) << c.from << " -> " << c.to;
}

TEST_F(TypingTest, CommonTypesWidenTowardTheRicherType) {
  EXPECT_EQ(CommonType(1, 2), 2);
  EXPECT_EQ(CommonType(2, 1), 2);
  EXPECT_EQ(CommonType(2, 3), 3);
  EXPECT_EQ(CommonType(5, 4), 5);  // STRING and LABEL convert both ways; the table says STRING
  // No common type is reported as -1.
  EXPECT_EQ(CommonType(1, 5), -1);
  // The common type may be neither of the two: a vector and a symmetric matrix meet as a
  // rectangular one.
  EXPECT_EQ(CommonType(typeid_::kVectorReal, typeid_::kSymmetricReal), typeid_::kRectangularReal);
}

TEST_F(TypingTest, ConstantsAreConvertedInPlace) {
  struct Case {
    const char* text;
    const char* postfix;
    int type;
  };
  // A constant operand is rewritten during compilation, so 2 + 3.5 holds 2R and no i>r. A minus
  // before a constant is folded in the same way, even through brackets, but -(4+1) keeps negi
  // because its operand is computed. Comparing REAL values gives a REAL result, while comparing
  // strings gives an INTEGER.
  const Case cases[] = {
      {"2 + 3.5", "2R 3.5R +r", typeid_::kReal},
      {"2 + 3", "2 3 +i", typeid_::kInteger},
      {"-4", "-4", typeid_::kInteger},
      {"-(4)", "-4", typeid_::kInteger},
      {"-(4+1)", "4 1 +i negi", typeid_::kInteger},
      {"\"a\" + 1", "\"a\" 1 #456", typeid_::kString},
      {"1 == 1.0", "1R 1R #533", typeid_::kReal},
      {"\"a\" < \"b\"", "\"a\" \"b\" #558", typeid_::kInteger},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Compile(c.text), 0) << c.text;
    EXPECT_EQ(Postfix(), c.postfix) << c.text;
    EXPECT_EQ(compiler.ResultType(), c.type) << c.text;
  }
}

TEST_F(TypingTest, NewVariablesTakeTheTypeOfWhatIsAssigned) {
  Variable("S", typeid_::kSeriesReal);
  Variable("M", typeid_::kMatrixReal);
  struct Case {
    const char* text;
    const char* name;
    int type;
  };
  // A series assigned to a new name leaves an INTEGER variable, not another series. In N6 = N7 =
  // 1.5 the right assignment is typed first, and N6 then takes its type from N7. A cast before the
  // name fixes the type even though the value is an INTEGER.
  const Case cases[] = {
      {"N1 = 3", "N1", typeid_::kInteger},
      {"N2 = 2.5", "N2", typeid_::kReal},
      {"N3 = S", "N3", typeid_::kInteger},
      {"N4 = \"t\"", "N4", typeid_::kString},
      {"[REAL] N5 = 1", "N5", typeid_::kReal},
      {"N6 = N7 = 1.5", "N6", typeid_::kReal},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Compile(c.text), 0) << c.text;
    EXPECT_EQ(Defined(c.name), c.type) << c.text;
  }
  EXPECT_EQ(Defined("N7"), typeid_::kReal);
  // Must stand before the next Compile, as it reports on the N6 expression compiled last.
  EXPECT_STREQ(compiler.FirstOperandName(), "N6");
  // A required type of the whole expression decides too.
  ASSERT_EQ(Compile("N8 = 1", typeid_::kReal), 0);
  // The value 1 alone would have made N8 an INTEGER.
  EXPECT_EQ(Defined("N8"), typeid_::kReal);
  // An undefined name on the right is reported, and the left stays undefined.
  EXPECT_EQ(Compile("N9 = NOSUCH"), 111);
  EXPECT_EQ(Compile("N9 = 1 + NOSUCH"), 111);
}

TEST_F(TypingTest, MismatchesPrintTheirExplanation) {
  Variable("I", typeid_::kInteger);
  Variable("V", typeid_::kVectorReal);
  Variable("R", typeid_::kRectangularReal);
  Variable("H", Type(typekind::kHash, typeid_::kReal));
  Variable("L", Type(typekind::kList, typeid_::kReal));
  struct Case {
    const char* text;
    int error;
    const char* printed;
  };
  // An empty third column means that no explanation is expected. Failed assignments give 122
  // without one, while operators and subscripts give 127 and usually print what was found and what
  // was needed.
  const Case cases[] = {
      {"\"a\" * 2", 127, "Can't Interpret STRING * INTEGER\n"},
      {".NOT. \"a\"", 127, "Can't Apply .NOT. to STRING\n"},
      {"-\"a\"", 127, "Can't Apply - to STRING\n"},
      {"I = \"a\"", 122, ""},
      {"I = 2.5", 122, ""},
      {"V(1.5)", 127, "Subscripting Error. Had Array Reference with (REAL). Needed (INTEGER)\n"},
      {"R(1)", 127, "Subscripting Error. Had Array Reference with (INTEGER). Needed (INTEGER,INTEGER)\n"},
      {"H(1)", 127, "Subscripting Error. Had Hash Reference with (INTEGER). Needed (STRING)\n"},
      {"L(\"x\")", 127, "Subscripting Error. Had List Reference with (STRING). Needed (INTEGER)\n"},
      {"V(1,2)", 127, "Subscripting Error. Had Array Reference with (INTEGER,INTEGER). Needed (INTEGER)\n"},
      {"R == 1.0", 127, ""},
  };
  for (const Case& c : cases) {
    // The sink collects lines over several compiles, so old messages must go before each case.
    sink.lines.clear();
    EXPECT_EQ(Compile(c.text), c.error) << c.text;
    const std::string all = sink.All();
    // Only the text before the <<<< marker counts, cut to the length of the expected message. With
    // an empty expectation this compares two empty strings and proves nothing, which is why the
    // next check exists.
    EXPECT_EQ(all.substr(0, all.find("<<<<")).substr(0, std::string(c.printed).size()), c.printed) << c.text;
    if (!*c.printed) {
      EXPECT_EQ(all.find("Can't"), std::string::npos) << c.text;
    }
  }
}

TEST_F(TypingTest, SubscriptsAndElementsAreAssignable) {
  Variable("V", typeid_::kVectorReal);
  Variable("VV", Type(typekind::kVector, typeid_::kVectorReal));
  Variable("LV", Type(typekind::kList, typeid_::kVectorReal));
  struct Case {
    const char* text;
    const char* postfix;
  };
  // Reading an element ends in load, while assigning to it leaves out the load so that =r gets the
  // element as its target. In VV(2)(3) there is likewise no load between the subscripts. A list
  // element uses opcode 605 in place of elt_vector.
  const Case cases[] = {
      {"V(2)", "&V 2 elt_vector load"},
      {"V(2) = 1", "&V 2 elt_vector 1R =r"},
      {"VV(2)(3)", "&VV 2 elt_vector 3 elt_vector load"},
      {"LV(2)(3)", "&LV 2 #605 3 elt_vector load"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Compile(c.text), 0) << c.text;
    EXPECT_EQ(Postfix(), c.postfix) << c.text;
  }
}

TEST_F(TypingTest, FormulasReadSeriesAtTheEntryAndLagThem) {
  Variable("X", typeid_::kSeriesReal);
  // Passing this type makes the compiler treat the text as a formula, in which a bare series name
  // means its value at the current entry.
  const int formula = Reference(4, typeid_::kReal);
  struct Case {
    const char* text;
    const char* postfix;
  };
  // A plain X uses entry, and X{1} puts the number and lag in its place. In 5{1} the INTEGER is
  // first turned into a series by 576, the code that the conversion table gives for that pair.
  const Case cases[] = {
      {"X", "formula &X entry elt_series load"},
      {"X{1}", "formula &X 1 lag elt_series load"},
      {"X{-1} + X", "formula &X -1 lag elt_series load &X entry elt_series load +r"},
      {"5{1}", "formula 5 #576 1 lag elt_series load"},
      {"(X){1}", "formula &X 1 lag elt_series load"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Compile(c.text, formula), 0) << c.text;
    EXPECT_EQ(Postfix(), c.postfix) << c.text;
    // Lagged forms count as reading the entry too, since the lag is relative to it.
    EXPECT_TRUE(compiler.Block().ReadsEntry()) << c.text;
  }
  // A lag that is no INTEGER has no operator row and no message.
  sink.lines.clear();
  EXPECT_EQ(Compile("X{1.5}", formula), 127);
  EXPECT_EQ(sink.All().find("Can't"), std::string::npos);
}

TEST_F(TypingTest, CallsPickTheSignatureThatFits) {
  TypeTable& t = CurrentTypeTable();
  // SIN: a REAL form (code 100) and a MATRIX form (code 101).
  const int onReal = t.FindOrAddKey(typekind::kFunction, typeid_::kReal, typeid_::kReal);
  const int onMatrix = t.FindOrAddKey(typekind::kFunction, typeid_::kMatrixReal, typeid_::kMatrixReal);
  // The matrix form carries its own code 101 in its type entry. The REAL form has none there, and
  // its code 100 comes from the binding below.
  const int alternatives = t.FindOrAddKey(17, t.FindOrAddKey(18, onMatrix, 101), onReal);
  bool isNew = false;
  // The bound pointer is the opcode 100 stored as an integer, not an address, and must not be
  // dereferenced.
  global->Bind("SIN", reinterpret_cast<void*>(std::intptr_t{100}), symbolcode::kFunction, alternatives, true, isNew);
  Variable("M", typeid_::kRectangularReal);
  Variable("L", Type(typekind::kList, typeid_::kReal));
  // The INTEGER 2 fits the REAL form after conversion to 2R, so no exact match is needed.
  ASSERT_EQ(Compile("SIN(2)"), 0);
  EXPECT_EQ(Postfix(), "2R #100");
  EXPECT_EQ(compiler.ResultType(), typeid_::kReal);
  ASSERT_EQ(Compile("SIN(M)"), 0);
  // A rectangular matrix needs no conversion to fit the general matrix form, so only the choice of
  // opcode 101 shows which signature won.
  EXPECT_EQ(Postfix(), "&M chk #101");
  sink.lines.clear();
  EXPECT_EQ(Compile("SIN(\"a\")"), 127);
  // Only the first printed line is compared. It lists the REAL form before the matrix form.
  EXPECT_EQ(sink.All().substr(0, sink.All().find('\n') + 1),
            "Can't Find Match for SIN(STRING). Possibilities are SIN(REAL) SIN(" + t.TypeName(typeid_::kMatrixReal) + ")\n");
  // A function name without brackets raises 107.
  EXPECT_EQ(Compile("SIN 2"), 107);
  // A function value is called with opcode 24 and its argument count.
  Variable("F", t.FindOrAddKey(typekind::kFunction, typeid_::kInteger,
                               t.FindOrAddKey(typekind::kArgumentPair, typeid_::kReal, typeid_::kInteger)));
  ASSERT_EQ(Compile("F(1, 2) + 1"), 0);
  // Each argument is converted to its own declared type: 1 becomes 1R for the REAL, and 2 stays an
  // INTEGER.
  EXPECT_EQ(Postfix(), "&F 1R 2 call 1 +i");
  EXPECT_EQ(Compile("F(1)"), 127);
  // LIST + element binds the type variable.
  ASSERT_EQ(Compile("L + 2.5"), 0);
  EXPECT_EQ(Postfix(), "&L chk 2.5R list+elt");
}

TEST_F(TypingTest, InLineMatricesTakeTheirShapeAndElementType) {
  // Rows may differ in length. The column count is that of the longest row, here 3, and only the
  // five given elements are put.
  ASSERT_EQ(Compile("||1,2|3,4,5||"), 0);
  EXPECT_EQ(LastMatrix().rows, 2);
  EXPECT_EQ(LastMatrix().columns, 3);
  EXPECT_EQ(LastMatrix().elementType, typeid_::kInteger);
  EXPECT_EQ(compiler.ResultType(), Type(typekind::kRectangular, typeid_::kInteger));
  EXPECT_EQ(Postfix(), "matrix 1 put 2 put 3 put 4 put 5 put");
  ASSERT_EQ(Compile("||1,2.5||"), 0);
  // One REAL element makes the whole matrix REAL.
  EXPECT_EQ(LastMatrix().elementType, typeid_::kReal);
  EXPECT_EQ(compiler.ResultType(), typeid_::kRectangularReal);
  // A string and an INTEGER have no common type, so no element type can be found.
  EXPECT_EQ(Compile("||1,\"a\"||"), 122);
  EXPECT_EQ(Compile("||||||1||||||"), 126);
  // A required array type fixes the element type.
  ASSERT_EQ(Compile("||1,2||", typeid_::kRectangularReal), 0);
  EXPECT_EQ(Postfix(), "matrix 1R put 2R put");
}

TEST_F(TypingTest, HiddenTargetsTakeTheValueAfterTheLastComma) {
  ASSERT_EQ(Compile("1, 2", typeid_::kInteger, kModeHiddenTarget), 0);
  // The target is pushed before everything else. The 1 is still evaluated, but only the 2 reaches
  // =i.
  EXPECT_EQ(Postfix(), "&target 1 #17 2 =i");
  ASSERT_EQ(Compile("2.5", typeid_::kReal, kModeFrozenTarget), 0);
  EXPECT_EQ(Postfix(), "&target 2.5R =r");
  // The hidden target has a fixed type, so a string cannot be assigned to a REAL one.
  EXPECT_EQ(Compile("\"a\"", typeid_::kReal, kModeHiddenTarget), 122);
}

TEST_F(TypingTest, FrozenValuesMoveToTheirOwnBlocks) {
  Variable("N", typeid_::kInteger);
  Variable("X", typeid_::kReal);
  ASSERT_EQ(Compile("X * &(N + 1)", typeid_::kReal, kModeFrozenTarget), 0);
  // The part behind & leaves the main code, which keeps the INTEGER constant 9999 in its position.
  // The multiplication is REAL, so i>r follows that constant.
  EXPECT_EQ(Postfix(), "&target &X load 9999 i>r *r =r");
  const std::vector<std::int32_t>& f = compiler.FrozenValues();
  // A variable push takes two words plus the pointer, whose size in words depends on the platform.
  const int variableWords = 2 + ExpressionBlock::kPointerWords;
  // The constant stands after the target and X (each a push and a fetch).
  ASSERT_GE(f.size(), 5u);
  // The first word is the position of that constant in the main block: the header, the push of the
  // target, the push of X and one word for its load come before it.
  EXPECT_EQ(f[0], ExpressionBlock::kHeaderWords + variableWords + variableWords + 1);
  const int codeWords = variableWords + 1 + 2 + 1;  // &N load 1 +i
  // Both counts include themselves and run to the end of the list. If a pointer takes two words,
  // the code is 4 + 1 + 2 + 1 = 8 words, so f[1] is 13, f[2] is 12 and the list holds 14.
  EXPECT_EQ(f[1], codeWords + 5);
  EXPECT_EQ(f[2], codeWords + 4);
  EXPECT_EQ(f.size(), 1u + codeWords + 5);
  EXPECT_EQ(f.back(), op::kEnd);
  // The recorded position is that of the push opcode, and the value follows in the next word.
  EXPECT_EQ(compiler.Block().words[f[0]], op::kPushInteger);
  EXPECT_EQ(compiler.Block().words[f[0] + 1], 9999);
  // Text and numbers that convert to no INTEGER are not frozen.
  EXPECT_EQ(Compile("X * &2.5", typeid_::kReal, kModeFrozenTarget), 122);
  // The same & raises 122 when the mode is not the one for frozen targets, even with an INTEGER
  // variable.
  EXPECT_EQ(Compile("X * &N", typeid_::kReal, kModeLineEnds), 122);
}

TEST_F(TypingTest, ElementTargetsEvaluateToTheirArray) {
  Variable("V", typeid_::kVectorReal);
  Variable("X", typeid_::kReal);
  const int element = Reference(5, typeid_::kReal);
  ASSERT_EQ(Compile("V(3)", element), 0);
  // Neither elt_vector nor load appears: opcode 9 follows the array and its subscript, and the
  // result type is the whole vector, not its REAL element.
  EXPECT_EQ(Postfix(), "&V 3 #9");
  EXPECT_EQ(compiler.ResultType(), typeid_::kVectorReal);
  // The text must be an element and nothing more. A sum or a scalar variable raises 124, a second
  // expression after a comma raises 130, and an element of another type raises 122.
  EXPECT_EQ(Compile("V(3) + 1", element), 124);
  EXPECT_EQ(Compile("X", element), 124);
  EXPECT_EQ(Compile("V(3), 1", element), 130);
  EXPECT_EQ(Compile("V(3)", Reference(5, typeid_::kInteger)), 122);
}

TEST_F(TypingTest, AssignableFormsNeedAVariableOfTheType) {
  Variable("I", typeid_::kInteger);
  Variable("X", typeid_::kReal);
  // Form 2 accepts an existing variable of exactly this type and leaves its address without a
  // load. No conversion is tried, so X raises 122, and a constant raises 123.
  EXPECT_EQ(Compile("I", Reference(2, typeid_::kInteger)), 0);
  EXPECT_EQ(Postfix(), "&I");
  EXPECT_EQ(Compile("X", Reference(2, typeid_::kInteger)), 122);
  EXPECT_EQ(Compile("1", Reference(2, typeid_::kInteger)), 123);
  EXPECT_EQ(Compile("NEWONE", Reference(2, typeid_::kInteger)), 111);
  // Form 3 may create the variable and gives it the inner type, where form 2 above raised 111 for
  // the same undefined name.
  EXPECT_EQ(Compile("NEWONE", Reference(3, typeid_::kInteger)), 0);
  EXPECT_EQ(Defined("NEWONE"), typeid_::kInteger);
  // An assignment to a variable of the right type is accepted as well, and more than the plain
  // assignment code is then compiled.
  EXPECT_EQ(Compile("I = 2", Reference(2, typeid_::kInteger)), 0);
  EXPECT_EQ(Postfix(), "&I 2 #18 =i #17");
  // A constraint is a comparison.
  EXPECT_EQ(Compile("X >= 1", Reference(10, typeid_::kReal)), 0);
  // A REAL value without a comparison is refused as a constraint with 907.
  EXPECT_EQ(Compile("X + 1", Reference(10, typeid_::kReal)), 907);
}

}  // namespace
