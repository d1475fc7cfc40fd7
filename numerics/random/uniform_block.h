#pragma once
// Uniforms of the stream made ahead of a draw loop, a block at a time. A
// serial step waits on the one before it (the second component's newest
// value feeds the next step at once); here the block is cut into lanes,
// each started from the state a jump ahead gives (the power of each
// component's recursion matrix) and stepped on its own, so the lanes'
// steps overlap. Every value is the one the serial steps give, and a
// reader hands back the state that follows the last value it took: the
// stream and the state after any call are those of RngStep.
#include <cstdint>

#include "numerics/random/rng.h"

namespace rng_block {

inline constexpr int kLanes = 8;
inline constexpr int kLaneLength = 128;
inline constexpr int kLength = kLanes * kLaneLength;

// The uniforms from a state on, in stream order: lane j holds the values
// j*kLaneLength + 1 ... (j + 1)*kLaneLength steps after it.
struct Block {
  alignas(32) double u[kLength];
  // Each lane's component values by step, the three of its starting state
  // first, as residues within m/2 + 1 of zero (see Fill).
  alignas(32) double x1[kLaneLength + 3][kLanes];
  alignas(32) double x2[kLaneLength + 3][kLanes];
  // Which fill of the process made the block (none is 0), for figures
  // that callers keep by position in it.
  std::uint64_t serial = 0;
};

// Fills b with the kLength uniforms that follow state, the lanes two to
// an SSE2 register or, where the processor has AVX2, four to a register.
void Fill(Block& b, const RngState& state);
// The two ways, for the tests: FillWide answers false, filling nothing,
// on a processor without AVX2. Both give the same values.
void FillNarrow(Block& b, const RngState& state);
bool FillWide(Block& b, const RngState& state);
#if defined(__x86_64__)
// Whether the processor (and the system) runs AVX2 code.
bool HasAvx2();
#endif

// The state after the first `taken` values of b (0..kLength).
RngState StateAfter(const Block& b, int taken);

}  // namespace rng_block

// Reads the stream from rngState through the process's block, which is
// kept between readers: one that starts from the state the last one
// handed back goes on in the same block, so no made value is dropped.
// One reader at a time; nothing else may step the generator until Close.
class UniformReader {
 public:
  UniformReader() : at_(Open()), end_(at_ + EndOffset()) {}
  double Next() {
    if (at_ == end_) {
      at_ = Refill();
      end_ = at_ + rng_block::kLength;
    }
    return *at_++;
  }
  // Sets rngState to the state after the last value read.
  void Close() { HandBack(at_); }
  // Whether a reader opened now would go on in the last reader's block
  // (so costs nothing to open, however few values it takes).
  static bool GoesOn();

  // For a loop that looks at several values before it takes them: the
  // Left() values not yet read in the block in hand start at Ahead(), at
  // position Ahead() - Held().u of it; Skip(k) takes k of them.
  const double* Ahead() const { return at_; }
  int Left() const { return static_cast<int>(end_ - at_); }
  void Skip(int k) { at_ += k; }
  static const rng_block::Block& Held();

 private:
  // Static, so the reader's position stays in registers in a draw loop.
  static const double* Open();
  static int EndOffset();
  static const double* Refill();
  static void HandBack(const double* at);
  const double* at_;
  const double* end_;
};

// Below this many values a new block made ahead costs more than it saves.
inline constexpr int kValuesForBlock = 512;

// Hands take(i, u) the next n uniforms of the stream in turn: read from the
// block for a long run or where the last reader's block goes on, else
// stepped on a copy of the state held in registers for the loop.
template <class Take>
void TakeUniforms(int n, Take take) {
  if (n >= kValuesForBlock || UniformReader::GoesOn()) {
    UniformReader uniforms;
    for (int i = 0; i < n; ++i) take(i, uniforms.Next());
    uniforms.Close();
    return;
  }
  RngState s = rngState;
  for (int i = 0; i < n; ++i) take(i, RngStep(s));
  rngState = s;
}
