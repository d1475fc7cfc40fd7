// Empty values of every type in every pool, and the hooks through which
// the value kinds of other modules are made.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "language/values/symbols.h"
#include "language/values/value_factory.h"
#include "language/values/value_kinds.h"
#include "tests/language/values/values_fixture.h"

namespace {

using ValueFactoryTest = ValuesTest;

constexpr int kPools[] = {kPoolPermanent, kPoolLocked, 0};

TEST_F(ValueFactoryTest, ScalarsStartInTheirInitialState) {
  for (int pool : kPools) {
    SCOPED_TRACE(pool);
    auto* real = static_cast<double*>(CreateValueOfType(pool, 2));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*real), kNABits);
    auto* complex = static_cast<double*>(CreateValueOfType(pool, 3));
    EXPECT_EQ(complex[0], 0.0);
    EXPECT_EQ(complex[1], 0.0);
    EXPECT_STREQ(static_cast<char*>(CreateValueOfType(pool, 4)), "");
    EXPECT_STREQ(static_cast<char*>(CreateValueOfType(pool, 5)), "");
    auto* dlm = static_cast<std::int32_t*>(CreateValueOfType(pool, 10));
    EXPECT_EQ(dlm[0], 3);
    EXPECT_EQ(dlm[1], 0);
    EXPECT_EQ(*static_cast<void**>(CreateValueOfType(pool, 66)), nullptr);  // FUNCTION
    EXPECT_EQ(*static_cast<void**>(CreateValueOfType(pool, 75)), nullptr);  // POINTER
    EXPECT_NE(CreateValueOfType(pool, 12), nullptr);                       // CONSTANT[INTEGER]
    // Alternatives, argument lists and references have no values.
    EXPECT_EQ(CreateValueOfType(pool, 416), nullptr);
    EXPECT_EQ(CreateValueOfType(pool, 65), nullptr);
    EXPECT_EQ(CreateValueOfType(pool, 41), nullptr);
  }
}

// A block handed out again holds what its last user left: a new INTEGER
// read before anything is put in it must still be 0.
TEST_F(ValueFactoryTest, AnIntegerStartsAtZeroWhateverItsBlockHeld) {
  MemPushTemp();
  const int level = MemCurrentTempLevel();
  auto* scratch = static_cast<std::int32_t*>(MemAllocTemp(1, 4));
  *scratch = 0x5A5A1234;
  MemRewindTemp(level);
  auto* integer = static_cast<std::int32_t*>(CreateValueOfType(0, 1));
  ASSERT_EQ(integer, scratch);  // the same storage again
  EXPECT_EQ(*integer, 0);
  MemPopTemp();
}

TEST_F(ValueFactoryTest, TemporaryValuesGoWithTheirLevelAndPermanentOnesStay) {
  MemPushTemp();
  const int level = MemCurrentTempLevel();
  auto* temporary = static_cast<double*>(CreateValueOfType(level, 2));
  auto* permanent = static_cast<double*>(CreateValueOfType(kPoolPermanent, 2));
  *permanent = 1.25;
  MemRewindTemp(level);
  // The level's storage is handed out again: the temporary value is gone.
  EXPECT_EQ(MemAllocTemp(1, 8), temporary);
  MemPopTemp();
  EXPECT_EQ(*permanent, 1.25);
}

TEST_F(ValueFactoryTest, LockedPoolLocksItsBlocks) {
  struct Case {
    int typeId;
    const char* what;
  };
  for (const Case& c : {Case{2, "REAL"}, Case{5, "STRING"}, Case{10, "DLM"}, Case{1, "INTEGER"}}) {
    void* locked = CreateValueOfType(kPoolLocked, c.typeId);
    EXPECT_TRUE(MemIsLocked(locked)) << c.what;
  }
  // A permanent STRING is a permanent block of its own, not locked.
  void* text = CreateValueOfType(kPoolPermanent, 5);
  EXPECT_FALSE(MemIsLocked(text));
  EXPECT_GE(MemPermBlockSize(text), kStringValueBytes);
  MemFreePerm(text);
}

TEST_F(ValueFactoryTest, ValuesBuiltInPlace) {
  alignas(16) unsigned char memory[kDlmRecordBytes];
  std::memset(memory, 0x77, sizeof memory);
  ConstructValueInPlace(memory, 0, 10);
  std::int32_t words[2];
  std::memcpy(words, memory, sizeof words);
  EXPECT_EQ(words[0], 3);
  EXPECT_EQ(words[1], 0);
  for (int i = 8; i < 72; ++i) EXPECT_EQ(memory[i], 0) << i;
  EXPECT_EQ(memory[72], 0x77);
  ConstructValueInPlace(memory, 0, 2);
  double d;
  std::memcpy(&d, memory, 8);
  EXPECT_TRUE(IsNA(d));
  ConstructValueInPlace(memory, 0, 5);
  EXPECT_EQ(memory[0], 0);
}

TEST_F(ValueFactoryTest, SizesOfValuesAndListElements) {
  struct Case {
    int typeId;
    std::size_t size;
  };
  const Case sizes[] = {{0, 0},  {1, 4},   {2, 8},   {3, 16},           {4, 16},
                        {5, 256}, {10, 88}, {66, sizeof(void*)}, {75, sizeof(void*)},
                        {12, 4}};  // CONSTANT[INTEGER] holds an INTEGER
  for (const Case& c : sizes) EXPECT_EQ(ValueSizeOfType(c.typeId), c.size) << c.typeId;
  const Case listSizes[] = {{2, 8},  {3, 16}, {4, 16}, {58, 8},  // a reference to REAL
                            {1, sizeof(void*)}, {23, sizeof(void*)}, {5, sizeof(void*)}};
  for (const Case& c : listSizes) EXPECT_EQ(ListElementSize(c.typeId), c.size) << c.typeId;
}

// The program installs every kind at start-up: a kind asked for without
// its module is a fault of the program's making, which stops it (in a
// child process here, so no module of this one is touched).
TEST_F(ValueFactoryTest, AKindWithoutItsModuleIsAProgramBug) {
  const auto withoutModules = [](auto ask) {
    for (int k = 0; k < kValueKindCount; ++k) InstallValueKind(static_cast<ValueKind>(k), ValueKindHooks{});
    ask();
  };
  // MATRIX, SERIES, FRML, LIST, HASH, EQUATION, MODEL, PARMSET, REGRESSION, REPORT
  for (int typeId : {14, 36, 23, 13, 391, 347, 6, 7, 8, 9, 11}) {
    EXPECT_EXIT(withoutModules([&] { CreateValueOfType(0, typeId); }), testing::ExitedWithCode(3), "Program Bug")
        << typeId;
    EXPECT_EXIT(withoutModules([&] { ValueSizeOfType(typeId); }), testing::ExitedWithCode(3), "Program Bug")
        << typeId;
  }
  // CONSTANT[VOID]: a MATRIX's size.
  EXPECT_EXIT(withoutModules([] { ValueSizeOfType(405); }), testing::ExitedWithCode(3), "Program Bug");
}

// A stand-in module for SERIES values that records what the factory asks.
struct FakeSeries : EPermObject {
  int kind = -1, sub = -1, entered = 0, pool = 99;
  bool builtInPlace = false;
};
FakeSeries* lastSeries;

ValueKindHooks FakeSeriesHooks() {
  ValueKindHooks h;
  h.size = sizeof(FakeSeries);
  h.create = [](int pool) -> void* {
    lastSeries = new FakeSeries;
    lastSeries->pool = pool;
    return lastSeries;
  };
  h.construct = [](void* memory, int pool) {
    auto* s = new (memory) FakeSeries;
    s->pool = pool;
    s->builtInPlace = true;
  };
  h.initialize = [](void* v, int kind, int sub) {
    static_cast<FakeSeries*>(v)->kind = kind;
    static_cast<FakeSeries*>(v)->sub = sub;
  };
  h.enter = [](void* v) { ++static_cast<FakeSeries*>(v)->entered; };
  h.object = [](void* v) -> EObject* { return static_cast<FakeSeries*>(v); };
  return h;
}

class InstalledKindTest : public ValuesTest {
 protected:
  void SetUp() override {
    ValuesTest::SetUp();
    InstallValueKind(ValueKind::Series, FakeSeriesHooks());
  }
  void TearDown() override {
    InstallValueKind(ValueKind::Series, ValueKindHooks{});
    ValuesTest::TearDown();
  }
};

TEST_F(InstalledKindTest, TheFactoryUsesTheInstalledModule) {
  struct Case {
    int typeId, sub, entered;
  };
  // Only SERIES[REAL] and SERIES[COMPLEX] enter the series table.
  for (const Case& c : {Case{23, 2, 1}, Case{24, 3, 1}, Case{25, 4, 0}}) {
    auto* s = static_cast<FakeSeries*>(CreateValueOfType(kPoolPermanent, c.typeId));
    ASSERT_EQ(s, lastSeries);
    EXPECT_EQ(s->pool, kPoolPermanent);
    EXPECT_EQ(s->kind, 6);
    EXPECT_EQ(s->sub, c.sub);
    EXPECT_EQ(s->entered, c.entered) << c.typeId;
    delete s;
  }
  EXPECT_EQ(ValueSizeOfType(23), sizeof(FakeSeries));
  alignas(FakeSeries) unsigned char memory[sizeof(FakeSeries)];
  ConstructValueInPlace(memory, 3, 24);
  auto* inPlace = std::launder(reinterpret_cast<FakeSeries*>(memory));
  EXPECT_TRUE(inPlace->builtInPlace);
  EXPECT_EQ(inPlace->pool, 3);
  EXPECT_EQ(inPlace->sub, 3);
  inPlace->~FakeSeries();
}

TEST_F(InstalledKindTest, ANewVariableGivesItsNameToItsObject) {
  auto* s = static_cast<FakeSeries*>(FindOrCreateVariable("gdp", 23));
  EXPECT_STREQ(s->Name(), "GDP");
  // Redefinition keeps the object's own name.
  DefineSymbol("GDP", s, symbolcode::kVariable, 23, symbolscope::kNormal);
  auto* other = static_cast<FakeSeries*>(CreateValueOfType(kPoolPermanent, 23));
  DefineSymbol("GDP", other, symbolcode::kVariable, 23, symbolscope::kNormal);
  EXPECT_STREQ(other->Name(), "");
  // Only variables are named.
  DefineSymbol("ARG", other, symbolcode::kByValue, 23, symbolscope::kNormal);
  EXPECT_STREQ(other->Name(), "");
  delete other;
  delete s;
}

TEST_F(ValueFactoryTest, ASizeOnlyKindIsAPlainBlock) {
  ValueKindHooks regression;
  regression.size = 640;
  InstallValueKind(ValueKind::Regression, regression);
  void* r = CreateValueOfType(kPoolLocked, 9);
  EXPECT_TRUE(MemIsLocked(r));
  EXPECT_GE(MemPermBlockSize(r), 640u);
  EXPECT_EQ(ValueSizeOfType(9), 640u);
  InstallValueKind(ValueKind::Regression, ValueKindHooks{});
  EXPECT_EQ(InstalledValueKind(ValueKind::Regression), nullptr);
}

}  // namespace
