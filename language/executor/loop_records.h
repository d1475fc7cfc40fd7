#pragma once
// The loop state that DO and DOFOR keep in the compiled words after their
// step opcodes. Pointers take their native width (two words).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "language/expressions/expression_block.h"

#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"
#include "language/values/type_relations.h"

namespace doword {
// After [7]: remaining count, increment, the INTEGER variable, exit target.
inline constexpr int kCount = 1;
inline constexpr int kIncrement = 2;
inline constexpr int kVariable = 3;
inline constexpr int kExit = 5;
inline constexpr int kRecordWords = 6;  // the opcode 7 included
}  // namespace doword

// The step of a DO loop (opcode 7 at record): one pass fewer remains; the
// exit target when none does, else the increment is added to the variable
// (wrapping as an INTEGER) and the body follows. Inline: the executor
// takes it at every pass.
inline std::int32_t DoLoopStep(std::int32_t* code, std::int32_t record) {
  if (--code[record + doword::kCount] < 1) return code[record + doword::kExit];
  auto* variable = static_cast<std::int32_t*>(LoadPointer(code + record + doword::kVariable));
  std::int32_t value;
  std::memcpy(&value, variable, sizeof value);
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) +
                                    static_cast<std::uint32_t>(code[record + doword::kIncrement]));
  std::memcpy(variable, &value, sizeof value);
  return record + doword::kRecordWords;
}

namespace dofor {
// The head: [8][element type][element size][item count].
inline constexpr int kHeadWords = 4;
// Item word that stands for TO between two items: the values numbered
// between them (INTEGER, SERIES and EQUATION lists only).
inline constexpr std::int32_t kRangeMarker = 0;
// The record from its opcode 9: words filled by the compiler...
inline constexpr int kBody = 1;
inline constexpr int kEndOpcode = 2;
inline constexpr int kExit = 3;
inline constexpr int kElementType = 4;
inline constexpr int kElementSize = 5;
inline constexpr int kValueSize = 6;
inline constexpr int kByReference = 7;
inline constexpr int kFixedWords = 8;
// ...and at run time.
inline constexpr int kVariable = 8;      // two words
inline constexpr int kList = 10;         // two words
inline constexpr int kPass = 12;         // passes begun, wrapping as an INTEGER
inline constexpr int kCursor = 13;       // the entry, or the run of an INTEGER list, of the next pass
inline constexpr int kNextNumber = 14;   // two words: the next value of that run
inline constexpr int kWriteBack = 16;    // two words
inline constexpr int kSavedValue = 18;
}  // namespace dofor

// Element types whose lists follow the number-list rules: TO ranges, and
// series and equations by their numbers.
inline bool IsNumberedLoopValue(int typeId) {
  return typeId == typeid_::kInteger || typeId == typeid_::kEquation || typeId == typeid_::kSeriesReal ||
         typeId == typeid_::kSeriesComplex;
}

// Element types whose values are copied as they stand: the loop's own list
// holds them.
inline bool IsPlainLoopValue(int typeId) {
  return typeId == typeid_::kInteger || typeId == typeid_::kReal || typeId == typeid_::kComplex ||
         typeId == typeid_::kLabel;
}

// Values the loop's list holds copies of, and the body's changes go back
// into the list alone: the plain values, DLM records (with what they
// saved), function and pointer values.
inline bool IsByValueLoopValue(int typeId) {
  if (IsPlainLoopValue(typeId) || typeId == typeid_::kDlm) return true;
  const int kind = CurrentTypeTable().Key(typeId).kind;
  return kind == typekind::kFunction || kind == typekind::kPointer;
}

// Texts and objects: the loop's list holds their addresses, and each pass
// copies one into the variable and what the body left there back.
inline bool IsByReferenceLoopValue(int typeId) { return typeId == typeid_::kString || IsObjectType(typeId); }

// Objects are copied through their kinds; the variable's value from before
// the loop is kept in a copy of its own.
inline bool IsObjectLoopValue(int typeId) { return typeId != typeid_::kString && IsObjectType(typeId); }

// Bytes of one list entry: 8 for REAL, 16 for COMPLEX and LABEL, a whole
// record for DLM, an address for texts, objects, functions and pointers,
// else 4.
inline std::size_t ElementSizeOf(int typeId) {
  if (typeId == typeid_::kInteger) return 4;
  if (typeId == typeid_::kReal) return 8;
  if (typeId == typeid_::kComplex || typeId == typeid_::kLabel) return 16;
  if (typeId == typeid_::kDlm) return kDlmRecordBytes;
  return sizeof(void*);
}

// Bytes the record keeps of the variable's value from before the loop: the
// value itself, or for an object the address of its copy.
inline int SavedValueBytes(int typeId, int valueSize) {
  return IsObjectLoopValue(typeId) ? static_cast<int>(sizeof(void*)) : valueSize;
}

// Words of a DOFOR record, its opcode 9 and the saved value included.
inline int DoForRecordWords(int savedBytes) { return dofor::kSavedValue + (savedBytes + 3) / 4; }
