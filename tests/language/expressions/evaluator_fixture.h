#pragma once
// Evaluation of hand-built and compiled expression blocks, with a fresh
// type table and global symbol table, a temporary level of its own and
// printed output captured.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/char_source.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/opcodes.h"
#include "language/builtins/builtin_table.h"
#include "language/expressions/inline_matrix.h"
#include "language/values/list_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/value_kinds.h"
#include "tests/language/values/values_fixture.h"

// Words of a block: header, the code, the end opcode, no operand spans.
class BlockBuilder {
 public:
  BlockBuilder& Op(std::int32_t code) {
    code_.push_back(code);
    return *this;
  }
  BlockBuilder& Integer(std::int32_t v) { return Op(op::kPushInteger).Op(v); }
  BlockBuilder& Real(double v) {
    Op(op::kPushReal);
    code_.resize(code_.size() + 2);
    StoreDouble(&code_[code_.size() - 2], v);
    return *this;
  }
  // A COMPLEX value held in two doubles, fetched through its address.
  BlockBuilder& Complex(double* z) { return Variable(z, typeid_::kComplex).Op(op::kFetchComplex); }
  BlockBuilder& String(const std::string& s) {
    const int n = static_cast<int>(s.size()) + 1;
    Op(op::kPushString).Op(n);
    std::vector<std::int32_t> words(StringWords(n), 0);
    std::memcpy(words.data(), s.c_str(), n);
    code_.insert(code_.end(), words.begin(), words.end());
    return *this;
  }
  BlockBuilder& Variable(void* address, std::int32_t typeId) {
    Op(op::kPushVariable);
    code_.resize(code_.size() + ExpressionBlock::kPointerWords);
    StorePointer(&code_[code_.size() - ExpressionBlock::kPointerWords], address);
    return Op(typeId);
  }
  // Enclosed code for %IF and %DO: op 21, its length word, the code, 22.
  BlockBuilder& Enclosed(const BlockBuilder& inner) {
    Op(op::kEnclosed).Op(static_cast<std::int32_t>(inner.code_.size()) + 2);
    code_.insert(code_.end(), inner.code_.begin(), inner.code_.end());
    return Op(op::kEnclosedEnd);
  }
  std::vector<std::int32_t> Words(std::int32_t flags = 0) const {
    std::vector<std::int32_t> w = {0, 0, flags, 0};
    w.insert(w.end(), code_.begin(), code_.end());
    w[1] = static_cast<std::int32_t>(w.size());
    w.push_back(op::kEnd);
    w[0] = static_cast<std::int32_t>(w.size());
    return w;
  }

 private:
  std::vector<std::int32_t> code_;
};

class EvaluatorTest : public ValuesTest {
 protected:
  void SetUp() override {
    ValuesTest::SetUp();
    level_ = MemPushTemp();
    TheValueStack().Reset();
  }
  void TearDown() override {
    MemPopTemp();
    ValuesTest::TearDown();
  }

  // Runs the block; the result cell.
  ValueCell Run(const std::vector<std::int32_t>& words) {
    int type = -1;
    EvaluateExpression(type, ExpressionBlock{words.data()});
    EXPECT_TRUE(TheValueStack().Empty());
    return EvaluationResult();
  }
  ValueCell Run(const BlockBuilder& b) { return Run(b.Words()); }
  // The words of the text compiled for the type (any type by default).
  static std::vector<std::int32_t> CompileText(const std::string& textLine, int typeId = typeid_::kAny) {
    StringSource source(textLine + "\n");
    ExpressionCompiler& compiler = TheExpressionCompiler();
    compiler.CompileExpression(typeId, kModeLineEnds, &source);
    return compiler.Words();
  }
  // Compiles the text as an expression of any type and runs it.
  ValueCell Compute(const std::string& textLine) { return Run(CompileText(textLine)); }

  int level_ = 0;
};

// With arrays, lists, series and the built-in function names, and
// variables made by name.
class EvaluatorValuesTest : public EvaluatorTest {
 protected:
  void SetUp() override {
    EvaluatorTest::SetUp();
    InstallMatrixValues();
    InstallListValues();
    InstallSeriesValueKind();
    ClearSeriesState();
    ResetSeriesTable();
    RegisterBuiltinNames();
  }
  void TearDown() override {
    ClearSeriesState();
    SetInlineMatrixMaker(nullptr);
    for (ValueKind k : {ValueKind::Matrix, ValueKind::List, ValueKind::Series}) InstallValueKind(k, ValueKindHooks{});
    EvaluatorTest::TearDown();
  }
  template <class T>
  T* Var(const char* name, int typeId) {
    return static_cast<T*>(FindOrCreateVariable(name, typeId));
  }
};
