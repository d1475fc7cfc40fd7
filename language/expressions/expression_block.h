#pragma once
// A compiled expression: a self-contained array of 32-bit words of postfix
// code for the value-stack machine. Word 0 is the total length, word 1
// the position of the end opcode, word 2 the flags, word 3 the entry flag;
// the code starts at word 4 and is followed by the operand-span table.
// Object references inside the code take the native pointer width (two
// words on 64-bit builds), written and read with memcpy.
#include <cstdint>
#include <cstring>

struct ExpressionBlock {
  static constexpr int kHeaderWords = 4;
  static constexpr int kPointerWords = static_cast<int>(sizeof(void*) / sizeof(std::int32_t));
  static constexpr std::int32_t kOpensTemporaryLevel = 2;  // flag: a temporary level per run

  // Word 0 of a block.
  const std::int32_t* words;

  std::int32_t TotalLength() const { return words[0]; }
  std::int32_t EndPosition() const { return words[1]; }
  std::int32_t Flags() const { return words[2]; }
  bool ReadsEntry() const { return words[3] != 0; }
  const std::int32_t* Code() const { return words + kHeaderWords; }
  // Pairs {start, length} of the leaf operands, after the end opcode.
  int SpanCount() const { return (words[0] - words[1] - 1) / 2; }
  const std::int32_t* Spans() const { return words + words[1] + 1; }
};

// Native-width references and doubles inside code words.
inline void StorePointer(std::int32_t* at, const void* p) { std::memcpy(at, &p, sizeof p); }
inline void* LoadPointer(const std::int32_t* at) {
  void* p;
  std::memcpy(&p, at, sizeof p);
  return p;
}
inline void StoreDouble(std::int32_t* at, double v) { std::memcpy(at, &v, sizeof v); }
inline double LoadDouble(const std::int32_t* at) {
  double v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// Words taken by the bytes of a string constant of n bytes (its NUL included).
inline int StringWords(int n) { return (n + 3) / 4; }
