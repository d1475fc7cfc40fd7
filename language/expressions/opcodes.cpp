/*
 * Gives the number of inline operand words after an opcode, so code that walks the words can step
 * over them.
 */
#include "language/expressions/opcodes.h"

#include "language/expressions/expression_block.h"

namespace op {

// The text of kPushString and the body of kEnclosed are not counted; only their length word is.
int InlineWords(int opcode) {
  switch (opcode) {
    case kPushReal:
      return 2;
    case kPushInteger:
    case kPushString:
    case kKeepFirst:
    case kExpandArray:
    case kEnclosed:
    case kCallFunctionValue:
    case kBuiltinLastOf:
      return 1;
    case kPushVariable:
      return ExpressionBlock::kPointerWords + 1;
    case kPushInlineMatrix:
      return ExpressionBlock::kPointerWords;
    case kPushParameter:
    case kPushLocal:
    case kStoreInlineElement:
      return 2;
    default:
      return 0;
  }
}

}  // namespace op
