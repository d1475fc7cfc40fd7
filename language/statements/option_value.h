#pragma once
// What an instruction handler receives: one OptionValue per option of the
// instruction, in the order of its option list, and ParameterRecords
// numbered from 1.
#include <cstdint>

// Widened to hold a pointer on 64-bit: a switch 0/1, a choice number, an
// INTEGER value, or a pointer to a cell, a string or a language object.
struct OptionValue {
  std::intptr_t value;
  std::int32_t type;   // type id of the expression that gave the value; 0 for constants
  std::int32_t given;  // kOptionWritten or kOptionDefaulted; 0 otherwise
};

// An option written in this statement, or one whose value DEFAULT set and
// which the instruction takes as written.
constexpr std::int32_t kOptionWritten = 1;
constexpr std::int32_t kOptionDefaulted = 2;

constexpr int kOptionValueCount = 80;

// 16 bytes: a REAL, a COMPLEX or LABEL, or an int32 or a pointer.
union ParameterValue {
  double real;
  std::int32_t integer;
  void* pointer;
  char bytes[16];
};

struct ParameterRecord {
  std::int32_t type;  // 0 for an omitted parameter
  ParameterValue value;
  std::int32_t modifierType;  // 0 for none
  ParameterValue modifier;
};

// An option or parameter given by an expression keeps the expression's
// text (handlers that take a word or a name read it), and inside compiled
// code also the block it was compiled to when the block compiled, so that
// each pass only evaluates it. The entry's type is the negated type id the
// expression must have and its value points to this record.
struct ExpressionText {
  std::int32_t typeId;      // required type id
  std::int32_t mode;        // where the expression ended: the compiler's mode
  std::int32_t length;      // bytes of text, which follow the record with a NUL
  std::int32_t blockWords;  // words of the compiled block after the text; 0 when none
  const char* Text() const { return reinterpret_cast<const char*>(this + 1); }
  const std::int32_t* Block() const {
    return blockWords ? reinterpret_cast<const std::int32_t*>(this + 1) + (length + 1 + 3) / 4 : nullptr;
  }
};
