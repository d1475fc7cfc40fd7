// Arbitrary text through the expression compiler (no evaluation). The
// first byte picks the mode and the required type; the rest is the
// expression. Numbered errors are expected; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_session.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/messages/interpreter_link.h"
#include "core/messages/message_file.h"
#include "core/messages/message_mode.h"
#include "core/text/char_source.h"
#include "core/text/format.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/inline_matrix.h"
#include "language/values/hash_table.h"
#include "language/values/symbol_context.h"
#include "language/values/symbol_entry.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

// One slot for each variable bound below, so the list there may not outgrow 16.
double gStorage[16];
char gMatrix[64];

// Stands in for the inline matrix maker: whatever the arguments, the answer is the same static
// buffer, so nothing is allocated.
void* MakeMatrix(int, int, int) { return gMatrix; }

// Variables of the main kinds, so names resolve to every path.
void DefineVariables(EHashTable& global, TypeTable& types) {
  struct Var {
    const char* name;
    int type;
  };
  // Built anew for each input, because the list, hash and function types are looked up or added in
  // the current session's type table.
  const Var vars[] = {
      {"I", typeid_::kInteger},
      {"X", typeid_::kReal},
      {"S", typeid_::kString},
      {"V", typeid_::kVectorReal},
      {"M", typeid_::kRectangularReal},
      {"Y", typeid_::kSeriesReal},
      {"L", types.FindOrAdd(typekind::kList, typeid_::kReal)},
      {"H", types.FindOrAdd(typekind::kHash, typeid_::kReal)},
      {"F", types.FindOrAddKey(typekind::kFunction, typeid_::kReal, typeid_::kReal)},
      {"E", typeid_::kEquation},
  };
  int k = 0;
  for (const Var& v : vars) {
    bool isNew = false;
    global.Bind(v.name, &gStorage[k++], symbolcode::kVariable, v.type, false, isNew);
  }
}

// Called with the first byte's high four bits, 0 to 15, so each case is reached by two of their
// values: 3 and 11 both ask for a formula.
int RequiredType(int selector, TypeTable& types) {
  switch (selector % 8) {
    case 0: return typeid_::kAny;
    case 1: return typeid_::kReal;
    case 2: return typeid_::kInteger;
    case 3: return types.FindOrAddKey(typekind::kReference, 4, typeid_::kReal);   // formula
    case 4: return types.FindOrAddKey(typekind::kReference, 6, typeid_::kString); // label text
    case 5: return types.FindOrAddKey(typekind::kReference, 3, typeid_::kReal);   // new variable
    case 6: return types.FindOrAddKey(typekind::kReference, 8, typeid_::kReal);   // elements
    default: return types.FindOrAddKey(typekind::kReference, 10, typeid_::kReal); // constraint
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without a first byte there is no selector, and size - 1 would wrap around. A single byte is
  // accepted and compiles an empty expression.
  if (size == 0) return 0;
  FuzzLanguageSession session;
  SetInlineMatrixMaker(MakeMatrix);
  DefineVariables(*session.global, *session.types);
  const int selector = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    StringSource source(text);
    ExpressionCompiler compiler;
    try {
      // The type comes from the high bits, the mode from the whole byte modulo 11: byte 53 gives
      // type selector 3 and mode 9.
      compiler.CompileExpression(RequiredType(selector >> 4, *session.types), selector % 11, &source);
      const ExpressionBlock block = compiler.Block();
      // The length the block reports must equal the number of words emitted; a mismatch traps, so
      // it counts as a finding even without a crash.
      if (block.TotalLength() != static_cast<std::int32_t>(compiler.Words().size())) __builtin_trap();
    } catch (const InterruptException&) {
    }
  }
  // The compiler and its source ended with the inner block, also after an error, before the
  // session's destructor deletes the symbol and type tables.
  return 0;
}
