#pragma once
// The values fixture with the MATRIX, LIST and HASH kinds installed and a
// temporary level of its own.
#include "core/memory/ememory.h"
#include "language/expressions/inline_matrix.h"
#include "language/values/hash_value.h"
#include "language/values/list_value.h"
#include "language/values/matrix_value.h"
#include "language/values/value_factory.h"
#include "language/values/value_kinds.h"
#include "tests/language/values/values_fixture.h"

// The type id of the key (kind, sub), added when new.
inline int TypeOf(int kind, int sub) { return CurrentTypeTable().FindOrAdd(kind, sub); }

class ContainerTest : public ValuesTest {
 protected:
  void SetUp() override {
    ValuesTest::SetUp();
    InstallMatrixValues();
    InstallListValues();
    InstallHashValues();
    MemPushTemp();
    level = MemCurrentTempLevel();
  }
  void TearDown() override {
    MemPopTemp();
    SetInlineMatrixMaker(nullptr);
    InstallValueKind(ValueKind::Matrix, ValueKindHooks{});
    InstallValueKind(ValueKind::List, ValueKindHooks{});
    InstallValueKind(ValueKind::Hash, ValueKindHooks{});
    ValuesTest::TearDown();
  }
  MATRIX* Perm(int typeId) { return static_cast<MATRIX*>(CreateValueOfType(kPoolPermanent, typeId)); }
  MATRIX* Temp(int typeId) { return static_cast<MATRIX*>(CreateValueOfType(level, typeId)); }

  int level = 0;
};
