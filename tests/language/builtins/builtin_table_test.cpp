// The built-in function and reserved-variable tables and their entry into
// the global symbol table.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/signature_match.h"
#include "language/values/symbols.h"
#include "tests/language/builtins/builtin_fixture.h"

namespace {

// Checks the static tables of functions and reserved variables, then the signatures and global
// symbols made from them. The first two tests read only the static rows and need no session; the
// others run on the fixture, whose SetUp has already registered the names. The code is what links
// the steps: a name and an occurrence number give a code, the code gives a row, the row gives a
// signature type, and a function's symbol carries a code in place of an address. Adding, removing
// or moving a row therefore changes numbers in several of these tests at once.
TEST(BuiltinRows, CodesFollowTheRowsAndNamesAreUpperCase) {
  for (int i = 0; i < kBuiltinFunctionCount; ++i) {
    const BuiltinFunctionDef& row = kBuiltinFunctions[i];
    // The code can be worked out from the position: row 0 has 27 and row 10 has 37, the first SIN.
    // A row put in the middle shifts the codes after it, and the literal codes in this file with
    // them.
    EXPECT_EQ(row.code, i + 27) << row.name;
    EXPECT_GE(std::strlen(row.name), 1u);
    // Look-up counts only the first 16 characters of a typed name, so a longer row name would hold
    // characters that can't take part in a match.
    EXPECT_LE(std::strlen(row.name), 16u) << row.name;
    // The cast is needed because islower is undefined for a negative char value other than EOF.
    for (const char* p = row.name; *p; ++p) EXPECT_FALSE(std::islower(static_cast<unsigned char>(*p))) << row.name;
  }
  // The array has one element beyond the count, so this index is valid. It is an end mark with an
  // empty name and code 0, a code that no real row has because they start at 27.
  const BuiltinFunctionDef& end = kBuiltinFunctions[kBuiltinFunctionCount];
  EXPECT_EQ(end.name[0], '\0');
  EXPECT_EQ(end.code, 0);
  // Together with the rule code = index + 27 this fixes the number of rows: 452 - 27 + 1 = 426.
  EXPECT_EQ(kBuiltinFunctions[kBuiltinFunctionCount - 1].code, 452);
}

TEST(BuiltinRows, NamesWithTwoRowsAndTheirCodes) {
  struct Case {
    const char* name;
    int first, second;
  };
  // In these pairs the two rows are neighbours, so the second code is the first plus one, as with
  // 37 and 38 for SIN.
  const Case cases[] = {{"SIN", 37, 38},          {"COS", 39, 40},          {"TAN", 41, 42},
                        {"%VALID", 100, 101},     {"%LOGDENSITY", 107, 108}, {"%LOGTDENSITY", 120, 121},
                        {"%LOGTDENSITYSTD", 122, 123}, {"%PLUS", 237, 238}, {"%MINUS", 239, 240}};
  std::set<std::string> twice;
  for (const Case& c : cases) {
    // Without an occurrence number the first row is meant. Asking for one more row than the name
    // has gives 0, which is how a caller can tell that there is none.
    EXPECT_EQ(BuiltinCodeNamed(c.name), c.first) << c.name;
    EXPECT_EQ(BuiltinCodeNamed(c.name, 2), c.second) << c.name;
    EXPECT_EQ(BuiltinCodeNamed(c.name, 3), 0) << c.name;
    twice.insert(c.name);
  }
  // No other name has two rows.
  std::set<std::string> seen;
  for (int i = 0; i < kBuiltinFunctionCount; ++i) {
    const std::string name = kBuiltinFunctions[i].name;
    // The insertion reports false when the name was already there, so this branch runs only from a
    // name's second row on. A newly doubled name must be entered in the cases above.
    if (!seen.insert(name).second) {
      EXPECT_TRUE(twice.count(name)) << name;
    }
  }
  // Nine names take two rows, so 426 rows leave 417 names. This also catches a third row of a
  // listed name, which the check in the loop would let through.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kBuiltinFunctionCount - 9));
}

// Adds nothing to its base. It gives these tests a suite name of their own, with the names
// registered and a temporary level pushed before a body runs.
class BuiltinTable : public BuiltinTest {};

TEST_F(BuiltinTable, SignaturesAreFunctionTypesWithTheirArguments) {
  TypeTable& t = CurrentTypeTable();
  std::set<int> distinct;
  for (int i = 0; i < kBuiltinFunctionCount; ++i) {
    const int s = BuiltinSignature(kBuiltinFunctions[i]);
    // Stops the test on an invalid id, because the next line uses the id to read a key from the
    // type table.
    ASSERT_TRUE(t.IsValid(s)) << kBuiltinFunctions[i].name;
    EXPECT_EQ(t.Key(s).kind, typekind::kFunction) << kBuiltinFunctions[i].name;
    // Signatures are compared by type id: rows with the same result and arguments share one id, so
    // the set grows only with a form not met before.
    distinct.insert(s);
  }
  // 181 distinct signatures, less the scalar %LOGTDENSITYSTD's form with
  // an empty third entry: it is written with the three REAL arguments its
  // body takes, the signature of the scalar %LOGTDENSITY.
  EXPECT_EQ(distinct.size(), 180u);

  // These types are looked up by key, and added if absent, because the expected values below are
  // compared as plain ids. Building the same key again must give the id that the signature holds.
  const int unevaluatedAny = t.FindOrAddKey(typekind::kReference, 9, typeid_::kAny);
  const int integerVariable = t.FindOrAddKey(typekind::kReference, 3, typeid_::kInteger);
  const int rectangularAny = t.FindOrAdd(typekind::kRectangular, typeid_::kAny);
  const int matrixAny = t.FindOrAdd(typekind::kMatrix, typeid_::kAny);
  const int symmetricComplex = t.FindOrAdd(typekind::kSymmetric, typeid_::kComplex);
  const int vectorRectangularComplex =
      t.FindOrAdd(typekind::kVector, t.FindOrAdd(typekind::kRectangular, typeid_::kComplex));
  const int hashAny = t.FindOrAdd(typekind::kHash, typeid_::kAny);
  const int vectorString = t.FindOrAdd(typekind::kVector, typeid_::kString);
  // One expected signature: nth picks the row among those of the same name, counted from 1, and
  // arguments lists the type ids in calling order.
  struct Case {
    const char* name;
    int nth;
    int result;
    std::vector<int> arguments;
  };
  // The sample covers the shapes a signature can take here: no arguments (%CPUTIME), arguments
  // passed as references (%IF, %DO), nested array types (%CXEIGDECOMP), and both rows of one name,
  // where SIN's row 1 works on a matrix and row 2 on a scalar.
  const Case cases[] = {
      {"%IF", 1, typeid_::kAny, {typeid_::kReal, unevaluatedAny, unevaluatedAny}},
      {"%DO", 1, typeid_::kAny, {integerVariable, typeid_::kInteger, typeid_::kInteger, unevaluatedAny}},
      {"SIN", 1, typeid_::kMatrixReal, {typeid_::kMatrixReal}},
      {"SIN", 2, typeid_::kReal, {typeid_::kReal}},
      {"%ROUND", 1, typeid_::kReal, {typeid_::kReal, typeid_::kInteger}},
      {"%CPUTIME", 1, typeid_::kInteger, {}},
      {"%LOGDENSITY", 1, typeid_::kReal, {typeid_::kSymmetricReal, typeid_::kVectorReal}},
      {"%LOGDENSITY", 2, typeid_::kReal, {typeid_::kReal, typeid_::kReal}},
      {"%LOGTDENSITYSTD", 2, typeid_::kReal, {typeid_::kReal, typeid_::kReal, typeid_::kReal}},
      {"%CHISQRNC", 1, typeid_::kReal, {typeid_::kReal, typeid_::kInteger, typeid_::kReal}},
      {"%CMPLX", 1, typeid_::kComplex, {typeid_::kReal, typeid_::kReal}},
      {"%STRFIND", 1, typeid_::kInteger, {typeid_::kString, typeid_::kString}},
      {"%CONCAT", 1, typeid_::kLabel, {typeid_::kLabel, typeid_::kLabel}},
      {"%SORT", 1, rectangularAny, {matrixAny}},
      {"%CXEIGDECOMP", 1, vectorRectangularComplex, {symmetricComplex}},
      {"%KEYS", 1, vectorString, {hashAny}},
  };
  for (const Case& c : cases) {
    const int s = BuiltinSignature(*BuiltinRowOfCode(BuiltinCodeNamed(c.name, c.nth)));
    // A function type keeps its result type in the key's sub field. The arguments are not there
    // and are read through SignatureArguments.
    EXPECT_EQ(t.Key(s).sub, c.result) << c.name << " " << c.nth;
    EXPECT_EQ(SignatureArguments(s), c.arguments) << c.name << " " << c.nth;
  }
}

// The argument lists the bodies read, kept from the predefined types, are
// those of the signatures in the session's type table.
TEST_F(BuiltinTable, ArgumentListsOfTheBodiesMatchTheSignatures) {
  for (int i = 0; i < kBuiltinFunctionCount; ++i) {
    const BuiltinFunctionDef& row = kBuiltinFunctions[i];
    // The list is a pointer with a count, so it is copied into a vector to let one comparison
    // cover both length and order. For a function without arguments both sides are empty.
    const builtin::ArgumentList& list = builtin::ArgumentsOf(row.code);
    EXPECT_EQ(std::vector<int>(list.types, list.types + list.count), SignatureArguments(BuiltinSignature(row)))
        << row.name;
  }
}

TEST_F(BuiltinTable, SampleRowsAndLongNames) {
  struct Case {
    const char* typed;
    int code;
  };
  // The sample includes both ends of the table, 27 and 452. In the long names the cut leaves the
  // row's own name: %LOGINVGAMMADENSITY becomes %LOGINVGAMMADENS, and %MODELLARGESTROOT loses its
  // final T.
  const Case cases[] = {{"%IF", 27},       {"%", 29},          {"FLOAT", 35},          {"%ROUND", 97},
                        {"%CMPLX", 170},   {"%CXEIGDECOMP", 303}, {"%STRFIND", 320},   {"%S", 384},
                        {"%KEYS", 452},    {"%POLYSMALLESTROO", 368},
                        // Typed longer than 16 characters: the first 16 count.
                        {"%POLYSMALLESTROOT", 368}, {"%MODELLARGESTROOT", 402},
                        {"%LOGINVGAMMADENSITY", 151}, {"%LOGINVCHISQRDENSITY", 135}};
  for (const Case& c : cases) {
    SymbolEntry e;
    ASSERT_TRUE(LookupSymbol(c.typed, &e, symbolscope::kGlobal)) << c.typed;
    EXPECT_EQ(e.code, symbolcode::kFunction) << c.typed;
    // For a function the object field holds the code itself, cast to a pointer. It must be turned
    // back into an integer and never dereferenced.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(e.object), c.code) << c.typed;
    EXPECT_EQ(e.builtIn, 1) << c.typed;
  }
}

TEST_F(BuiltinTable, TwoRowNamesTryTheScalarFormFirst) {
  const char* names[] = {"SIN", "COS", "TAN", "%VALID", "%LOGDENSITY", "%LOGTDENSITY", "%LOGTDENSITYSTD",
                         "%PLUS", "%MINUS"};
  for (const char* name : names) {
    SymbolEntry e;
    ASSERT_TRUE(LookupSymbol(name, &e, symbolscope::kGlobal)) << name;
    // One symbol stands for both rows; its type and its object word together are expanded into the
    // list of candidate signatures, in the order they are tried.
    const std::vector<Signature> s = SignaturesOf(e.typeId, static_cast<int>(reinterpret_cast<std::intptr_t>(e.object)));
    ASSERT_EQ(s.size(), 2u) << name;
    // The order is the reverse of the table's: for SIN the candidates are 38 and then 37. With the
    // matrix row in front, a scalar argument would meet that form first.
    EXPECT_EQ(s[0].code, BuiltinCodeNamed(name, 2)) << name;
    EXPECT_EQ(s[1].code, BuiltinCodeNamed(name, 1)) << name;
    EXPECT_EQ(s[0].type, BuiltinSignature(*BuiltinRowOfCode(s[0].code))) << name;
    EXPECT_EQ(s[1].type, BuiltinSignature(*BuiltinRowOfCode(s[1].code))) << name;
  }
  // LOG has one REAL row; its matrix form is the separate %LOG.
  SymbolEntry e;
  ASSERT_TRUE(LookupSymbol("LOG", &e, symbolscope::kGlobal));
  // With a single row the symbol's type is the signature itself, with no list of alternatives
  // around it.
  EXPECT_EQ(e.typeId, BuiltinSignature(*BuiltinRowOfCode(BuiltinCodeNamed("LOG"))));
  EXPECT_NE(BuiltinCodeNamed("%LOG"), BuiltinCodeNamed("LOG"));
}

// The count made when the program is built is the entries the names make
// in an empty table (a name with two rows, or one a function and a
// reserved variable share, is one entry): a full reset makes its table at
// the size they take it to.
TEST_F(BuiltinTable, TheCountedNamesAreTheEntriesTheyMake) {
  EXPECT_EQ(Symbols().global->EntryCount(), BuiltinNameCount());
  // The names outnumber kGlobalBuckets, so that constant could not stand in for the count when the
  // table's size is chosen.
  EXPECT_GT(BuiltinNameCount(), EHashTable::kGlobalBuckets);
}

TEST_F(BuiltinTable, RegisteringAgainRebuildsTheSameChains) {
  SymbolEntry before, after;
  ASSERT_TRUE(LookupSymbol("SIN", &before, symbolscope::kGlobal));
  // Removing SIN forces the second registration to enter it anew, while the names still present
  // are registered over their existing entries. Equal type and object afterwards show that the two
  // forms were linked in the same order.
  DeleteGlobalSymbol("SIN");
  RegisterBuiltinNames();
  ASSERT_TRUE(LookupSymbol("SIN", &after, symbolscope::kGlobal));
  EXPECT_EQ(after.typeId, before.typeId);
  EXPECT_EQ(after.object, before.object);
}

// Every reserved variable with its type and initial value.
TEST_F(BuiltinTable, ReservedVariablesWithTypesAndInitialValues) {
  TypeTable& t = CurrentTypeTable();
  const int kConstantInteger = t.FindOrAdd(typekind::kConstant, typeid_::kInteger);
  // Given as a fixed id and not looked up by key, so its kind and element type are confirmed below
  // before the rows rely on it.
  const int kConstantVoid = 405;
  const int kVectorRectangular = t.FindOrAdd(typekind::kVector, typeid_::kRectangularReal);
  const int kRectangularComplex = t.FindOrAdd(typekind::kRectangular, typeid_::kComplex);
  const int kVectorReal = typeid_::kVectorReal, kReal = typeid_::kReal, kInteger = typeid_::kInteger;
  const int kSymmetricReal = typeid_::kSymmetricReal, kRectangularReal = typeid_::kRectangularReal;
  const int kSeriesReal = typeid_::kSeriesReal;
  EXPECT_EQ(t.Key(kConstantVoid).kind, typekind::kConstant);
  EXPECT_EQ(t.Key(kConstantVoid).sub, typeid_::kVoid);

  // Says where a variable's initial value is found. kHeld means that the object word is the
  // number, as -32760 for %GARCHV; kInt and kRealValue mean that it points to an integer or a
  // double; kMissing means a double holding NA; kEntryWord means the address of the evaluator's
  // entry; kMadeWhenAvailable means a null object.
  enum Initial { kHeld, kInt, kRealValue, kMissing, kEntryWord, kMadeWhenAvailable };
  struct Value {
    Initial kind;
    // A double represents exactly the integers used here, so one field serves both number types.
    // The last three kinds don't read it.
    double number;
  };
  const auto Held = [](double v) { return Value{kHeld, v}; };
  const auto Integer = [](double v) { return Value{kInt, v}; };
  const auto Real = [](double v) { return Value{kRealValue, v}; };
  const Value kMissingValue{kMissing, 0};
  const Value kEntry{kEntryWord, 0};
  const Value kLater{kMadeWhenAvailable, 0};
// Inside the table these three names must mean whole Value constants, yet they are also
// enumerators. The macros swap the meaning for the rows only: they come after the constants that
// use the enumerators, and are undefined before the switch, whose case labels need the enumerators
// again.
#define kMissing kMissingValue
#define kEntryWord kEntry
#define kMadeWhenAvailable kLater
  struct Row {
    const char* name;
    int type;
    Value initial;
  };
  // The order is that of kReservedVariables, since the two are compared index by index. It is not
  // strictly alphabetical (%LOGDET stands before %KAPPA), so a new variable goes at the same
  // position in both.
  const Row rows[] = {
      {"%BETA", kVectorReal, kMadeWhenAvailable},
      {"%BETASYS", kVectorReal, kMadeWhenAvailable},
      {"%CDSTAT", kReal, kMissing},
      {"%CONVCRIT", kReal, kMissing},
      {"%CONVERGED", kInteger, Integer(0)},
      {"%CMOM", kSymmetricReal, kMadeWhenAvailable},
      {"%COEFF", kRectangularReal, kMadeWhenAvailable},
      {"CONSTANT", kConstantInteger, Held(0)},
      {"%CVCRIT", kReal, kMissing},
      {"%DOFORPASS", kInteger, Integer(0)},
      {"%DURBIN", kReal, kMissing},
      {"%EBW", kReal, kMissing},
      {"%EDF", kReal, kMissing},
      {"%ERRCODE", kInteger, Integer(0)},
      {"%ESALPHA", kReal, kMissing},
      {"%ESDELTA", kReal, kMissing},
      {"%ESGAMMA", kReal, kMissing},
      {"%FUNCVAL", kReal, kMissing},
      {"%FRACT01", kReal, kMissing},
      {"%FRACT05", kReal, kMissing},
      {"%FRACT10", kReal, kMissing},
      {"%FRACT25", kReal, kMissing},
      {"%FRACT50", kReal, kMissing},
      {"%FRACT75", kReal, kMissing},
      {"%FRACT90", kReal, kMissing},
      {"%FRACT95", kReal, kMissing},
      {"%FRACT99", kReal, kMissing},
      {"%FSTAT", kReal, kMissing},
      {"%FSIGNIF", kReal, kMissing},
      {"%GARCHV", kConstantInteger, Held(-32760)},
      {"I", kInteger, Integer(0)},
      {"%INTERACTIVE", kInteger, Integer(0)},
      {"%ITERS", kInteger, Integer(0)},
      {"J", kInteger, Integer(0)},
      {"%JBSTAT", kReal, kMissing},
      {"%JBSIGNIF", kReal, kMissing},
      {"%JSTAT", kReal, kMissing},
      {"%JSIGNIF", kReal, kMissing},
      {"%LOGDET", kReal, kMissing},
      {"%KAPPA", kReal, kMissing},
      {"%KURTOSIS", kReal, kMissing},
      {"%LAGRANGE", kVectorReal, kMadeWhenAvailable},
      {"%LOGL", kReal, kMissing},
      {"%MAXENT", kInteger, Integer(0)},
      {"%MAXIMUM", kReal, kMissing},
      {"%MEAN", kReal, kMissing},
      {"%MEANV", kVectorReal, kMadeWhenAvailable},
      {"%MEDIAN", kReal, kMissing},
      {"%MENUCHOICE", kInteger, Integer(0)},
      {"%MENUSTATUS", kInteger, Integer(0)},
      {"%MINENT", kInteger, Integer(0)},
      {"%MINIMUM", kReal, kMissing},
      {"%MVGAVGE", kConstantInteger, Held(-32762)},
      {"%NA", kReal, kMissing},
      {"%NARMA", kInteger, Integer(0)},
      {"%NCMOM", kInteger, Integer(0)},
      {"%NCORRECT", kInteger, Integer(0)},
      {"%NDF", kInteger, Integer(0)},
      {"%NDFQ", kInteger, Integer(0)},
      {"%NDFTEST", kInteger, Integer(0)},
      {"%NDFINDIV", kReal, kMissing},
      {"%NDFTIME", kReal, kMissing},
      {"%NDFJ", kInteger, Integer(0)},
      {"%NINSTR", kInteger, Integer(0)},
      {"%NMISS", kInteger, Integer(0)},
      {"%NOBS", kInteger, Integer(0)},
      {"%NREG", kInteger, Integer(0)},
      {"%NREGMEAN", kInteger, Integer(0)},
      {"%NREGSYSTEM", kInteger, Integer(0)},
      {"%NVAR", kInteger, Integer(0)},
      {"%NFREE", kInteger, Integer(0)},
      {"%NGROUP", kInteger, Integer(0)},
      {"%NULL", kConstantVoid, Held(0)},
      {"%PI", kReal, Real(3.141592653589793)},
      {"%PRIOR", kRectangularReal, kMadeWhenAvailable},
      {"%PRJCDF", kReal, kMissing},
      {"%PRJDENSITY", kReal, kMissing},
      {"%PRJFIT", kReal, kMissing},
      {"%PRJSTDERR", kReal, kMissing},
      {"%QSTAT", kReal, kMissing},
      {"%QSIGNIF", kReal, kMissing},
      {"%RBARSQ", kReal, kMissing},
      {"%REPORTCOL", kInteger, Integer(0)},
      {"%REPORTROW", kInteger, Integer(0)},
      {"%REPORTTAGROW", kInteger, Integer(0)},
      {"%REPORTTAGCOL", kInteger, Integer(0)},
      {"%RESIDS", kSeriesReal, kMadeWhenAvailable},
      {"%RSQUARED", kReal, kMissing},
      {"%RHO", kReal, kMissing},
      {"%RSS", kReal, kMissing},
      {"%SCALETAP", kReal, kMissing},
      {"%SEESQ", kReal, kMissing},
      {"%SHAPE", kReal, kMissing},
      {"%SIGMASQ", kReal, kMissing},
      {"%SIGMA", kSymmetricReal, kMadeWhenAvailable},
      {"%SIGNIF", kReal, kMissing},
      {"%SKEWNESS", kReal, kMissing},
      {"%SSINDIV", kReal, kMissing},
      {"%SSTIME", kReal, kMissing},
      {"%SSERROR", kReal, kMissing},
      {"%STDERRS", kVectorReal, kMadeWhenAvailable},
      {"%SUMLC", kReal, kMissing},
      {"T", kInteger, kEntryWord},
      {"%THEIL", kVectorRectangular, kMadeWhenAvailable},
      {"TO", kConstantInteger, Held(-32766)},
      {"%TRSQ", kReal, kMissing},
      {"%TRSQUARED", kReal, kMissing},
      {"%TSTATS", kVectorReal, kMadeWhenAvailable},
      {"%UZWZU", kReal, kMissing},
      {"%VARIANCE", kReal, kMissing},
      {"%VARLAGSUMS", kRectangularReal, kMadeWhenAvailable},
      {"%VARLC", kReal, kMissing},
      {"%VECMPI", kRectangularReal, kMadeWhenAvailable},
      {"%VECMALPHA", kRectangularReal, kMadeWhenAvailable},
      {"%VINDIV", kReal, kMissing},
      {"%VRANDOM", kReal, kMissing},
      {"%VTIME", kReal, kMissing},
      {"%WMATRIX", kSymmetricReal, kMadeWhenAvailable},
      {"%X", kRectangularReal, kMadeWhenAvailable},
      {"%XX", kSymmetricReal, kMadeWhenAvailable},
      {"%XXSYS", kSymmetricReal, kMadeWhenAvailable},
      {"%Z", kRectangularComplex, kMadeWhenAvailable},
  };
#undef kMissing
#undef kEntryWord
#undef kMadeWhenAvailable
  // The loop indexes both arrays with one counter, so unequal lengths must end the test before it
  // starts.
  ASSERT_EQ(std::size(rows), static_cast<std::size_t>(kReservedVariableCount));
  for (int i = 0; i < kReservedVariableCount; ++i) {
    const Row& r = rows[i];
    EXPECT_STREQ(kReservedVariables[i].name, r.name);
    SymbolEntry e;
    ASSERT_TRUE(LookupSymbol(r.name, &e, symbolscope::kGlobal)) << r.name;
    EXPECT_EQ(e.code, symbolcode::kVariable) << r.name;
    EXPECT_EQ(e.typeId, r.type) << r.name;
    EXPECT_EQ(e.builtIn, 1) << r.name;
    switch (r.initial.kind) {
      // The word is compared as a number. For CONSTANT and %NULL it is 0, so here a null object is
      // the value and not a sign that one is absent.
      case kHeld: EXPECT_EQ(reinterpret_cast<std::intptr_t>(e.object), r.initial.number) << r.name; break;
      case kInt:
        // A null pointer ends the test here, before the next line reads through it.
        ASSERT_NE(e.object, nullptr) << r.name;
        EXPECT_EQ(*static_cast<std::int32_t*>(e.object), r.initial.number) << r.name;
        break;
      case kRealValue:
        ASSERT_NE(e.object, nullptr) << r.name;
        EXPECT_EQ(*static_cast<double*>(e.object), r.initial.number) << r.name;
        break;
      case kMissing:
        ASSERT_NE(e.object, nullptr) << r.name;
        EXPECT_TRUE(IsNA(*static_cast<double*>(e.object))) << r.name;
        break;
      // Compares addresses and not contents: T has no storage of its own but is bound to the
      // evaluator's field.
      case kEntryWord: EXPECT_EQ(e.object, &Evaluator().entry) << r.name; break;
      case kMadeWhenAvailable:
        // Matrix and series values need their modules, which this test
        // binary does not install: the name is bound without a value.
        EXPECT_EQ(e.object, nullptr) << r.name;
        break;
    }
  }
}

TEST_F(BuiltinTable, TReadsTheEvaluatorsEntry) {
  SymbolEntry e;
  ASSERT_TRUE(LookupSymbol("T", &e, symbolscope::kGlobal));
  // Writes on one side and reads on the other, in both directions: 17 goes in through the
  // evaluator and comes out through T, then 3 goes in through T. A copied value would fail one of
  // the two checks.
  Evaluator().entry = 17;
  EXPECT_EQ(*static_cast<std::int32_t*>(e.object), 17);
  *static_cast<std::int32_t*>(e.object) = 3;
  EXPECT_EQ(Evaluator().entry, 3);
  // Puts the entry back to 0, so that the 3 written through T is not left behind in the evaluator.
  Evaluator().entry = 0;
}

}  // namespace
