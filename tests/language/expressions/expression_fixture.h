#pragma once
// Compiling expression texts from a string source against fresh type and
// symbol tables, and reading the compiled code back as postfix text.
#include <cstdio>
#include <map>
#include <string>

#include "core/text/char_source.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/inline_matrix.h"
#include "language/expressions/opcode_table.h"
#include "language/expressions/opcodes.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "tests/language/values/values_fixture.h"

class ExpressionTest : public ValuesTest {
 protected:
  // In-line matrices are recorded, not made.
  struct MadeMatrix {
    int rows, columns, elementType;
  };
  static MadeMatrix& LastMatrix() {
    static MadeMatrix made{};
    return made;
  }
  static void* RecordMatrix(int rows, int columns, int elementType) {
    LastMatrix() = {rows, columns, elementType};
    return &LastMatrix();
  }
  void SetUp() override {
    ValuesTest::SetUp();
    SetInlineMatrixMaker(RecordMatrix);
  }
  void TearDown() override {
    SetInlineMatrixMaker(nullptr);
    ValuesTest::TearDown();
  }

  // Compiles text; returns the error number (0 when it compiled).
  int Compile(const std::string& text, int typeId = typeid_::kAny, int mode = kModeLineEnds) {
    StringSource source(text);
    lastRest.clear();
    const int error = RaisedNumber([&] { compiler.CompileExpression(typeId, mode, &source); });
    if (error == 0) {
      for (int c = source.GetChar(); c != '\n' && c >= 0; c = source.GetChar()) lastRest.push_back(static_cast<char>(c));
    }
    return error;
  }

  // A global variable of the type, over storage the test owns.
  void Variable(const char* name, int typeId) {
    void* storage = &storage_[names_.size()];
    names_[storage] = name;
    bool isNew = false;
    global->Bind(name, storage, symbolcode::kVariable, typeId, false, isNew);
  }

  // The code between the header and the end opcode, one item per opcode:
  // constants as their values (REAL with a trailing R), strings quoted,
  // variables as &NAME, other opcodes by the short names below or #code.
  std::string Postfix() const {
    const ExpressionBlock b = compiler.Block();
    std::string out;
    const std::int32_t* w = b.words;
    for (int i = ExpressionBlock::kHeaderWords; i < b.EndPosition();) {
      const int code = w[i];
      std::string item;
      char buf[64];
      switch (code) {
        case op::kPushReal:
          std::snprintf(buf, sizeof buf, "%gR", LoadDouble(&w[i + 1]));
          item = buf;
          break;
        case op::kPushInteger:
          item = std::to_string(w[i + 1]);
          break;
        case op::kPushString:
          item = std::string("\"") + reinterpret_cast<const char*>(&w[i + 2]) + "\"";
          i += StringWords(w[i + 1]);
          break;
        case op::kPushVariable: {
          void* p = LoadPointer(&w[i + 1]);
          auto it = names_.find(p);
          item = "&" + (it != names_.end() ? it->second : std::string(p ? "new" : "target"));
          break;
        }
        default:
          item = NameOf(code);
      }
      i += 1 + op::InlineWords(code);
      if (!out.empty()) out += " ";
      out += item;
    }
    return out;
  }

  static std::string NameOf(int code) {
    static const std::map<int, std::string> names = {
        {op::kCheckExists, "chk"}, {op::kFetchInteger, "load"}, {op::kFetchReal, "load"},
        {op::kFetchString, "load"}, {op::kAddInteger, "+i"}, {op::kAddReal, "+r"},
        {op::kSubInteger, "-i"}, {op::kSubReal, "-r"}, {op::kMulInteger, "*i"}, {op::kMulReal, "*r"},
        {op::kNegInteger, "negi"}, {op::kNegReal, "negr"}, {op::kPowInteger, "^i"}, {op::kPowReal, "^r"},
        {op::kIntegerToReal, "i>r"}, {op::kStoreInteger, "=i"}, {op::kStoreReal, "=r"},
        {op::kAddMatrix, "+m"}, {op::kJoinAcross, "~"}, {op::kDateYearPeriod, "date2"},
        {op::kDateYearPeriodDay, "date3"}, {op::kPanelDate, "panel"}, {op::kEqInteger, "==i"},
        {op::kGtInteger, ">i"}, {op::kAndInteger, "and"}, {op::kOrInteger, "or"},
        {op::kNotInteger, "not"}, {op::kFormula, "formula"}, {op::kLagEntry, "lag"},
        {op::kElementSeries, "elt_series"}, {op::kElementVector, "elt_vector"}, {op::kPushEntry, "entry"},
        {op::kAddListElement, "list+elt"}, {op::kStoreInlineElement, "put"},
        {op::kPushInlineMatrix, "matrix"}, {op::kDropAll, "drop"}, {op::kAddToInteger, "+=i"},
        {op::kCallFunctionValue, "call"}, {op::kSeriesToInteger, "s>i"},
    };
    auto it = names.find(code);
    return it != names.end() ? it->second : "#" + std::to_string(code);
  }

  ExpressionCompiler compiler;
  std::string lastRest;  // what the expression left unread on its line

 private:
  double storage_[64] = {};
  std::map<const void*, std::string> names_;
};
