#pragma once
// The words of compiled code that are not instruction codes: the compiler
// writes them between and around the statements, and the executor (and
// whatever else walks a compiled unit: card readers, menus) switches on
// them. Instruction codes are the words from kFirstInstruction on.
#include <cstdint>

namespace codeword {

enum Word : std::int32_t {
  kExpression = 1,      // [1][block]: an expression evaluated for its effect
  kJump = 2,            // [2][target]
  kJumpIfZero = 3,      // [3][target]: taken when the last result is a number equal to zero
  kJumpUnlessZero = 4,  // [4][target]: taken when the last result is NA or not zero
  kEndOfUnit = 5,       // the unit's source is popped
  kDoStart = 6,         // [6][variable][first][last][increment flag][increment]
  kDoStep = 7,          // followed by the DO record (language/executor/loop_records.h)
  kDoForStart = 8,      // [8][element type][element size][item count][variable][items]
  kDoForNext = 9,       // the DOFOR record
  kDoForEnd = 10,
  kMenu = 11,           // [11][title][chain of CHOICE links]
  kReturn = 13,         // the executor returns to its caller
  kJumpAlike = 14,      // taken as kJump; this compiler writes kJump only
  kDimension = 15,      // [15][block]: arrays dimensioned as the block says
  // Data blocks, [word][length in words]...: read by the instruction
  // before them, or stepped over with a warning.
  kDataAlike = -11,     // stepped over like the others; this compiler writes none
  kNumberLine = -12,    // [-12][length][count][each number as two words]
  kCardLine = -13,      // [-13][length][count][blocks]: a # line of values
  kCardsLine = -14,     // [-14][length][count][blocks]: a CARDS line
};

inline constexpr std::int32_t kFirstInstruction = 16;

}  // namespace codeword
