#include "numerics/random/uniform_block.h"

#include <array>
#include <cstdint>

namespace rng_block {

namespace {

constexpr std::uint64_t kMod1 = 4294967087, kMod2 = 4294944443;

using Matrix = std::array<std::array<std::uint64_t, 3>, 3>;

constexpr Matrix Product(const Matrix& a, const Matrix& b, std::uint64_t m) {
  Matrix c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      unsigned __int128 sum = 0;
      for (int k = 0; k < 3; ++k) sum += static_cast<unsigned __int128>(a[i][k]) * b[k][j];
      c[i][j] = static_cast<std::uint64_t>(sum % m);
    }
  return c;
}

// One step of a component as a matrix on its state (oldest, middle,
// newest), entries as residues.
constexpr Matrix kStep1 = {{{0, 1, 0}, {0, 0, 1}, {kMod1 - 810728, 1403580, 0}}};
constexpr Matrix kStep2 = {{{0, 1, 0}, {0, 0, 1}, {kMod2 - 1370589, 0, 527612}}};

// jumps[j]: the matrix of j*kLaneLength steps, where lane j starts.
constexpr std::array<Matrix, kLanes> LaneJumps(const Matrix& step, std::uint64_t m) {
  Matrix lane = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  for (int i = 0; i < kLaneLength; ++i) lane = Product(step, lane, m);
  std::array<Matrix, kLanes> jumps{};
  jumps[0] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  for (int j = 1; j < kLanes; ++j) jumps[j] = Product(lane, jumps[j - 1], m);
  return jumps;
}

constexpr auto kJumps1 = LaneJumps(kStep1, kMod1);
constexpr auto kJumps2 = LaneJumps(kStep2, kMod2);

// a x mod m for a state x of residues; every product and the sum of
// three residues are below 2^64, which the fold reduces exactly.
template <std::uint64_t c>
void Jump(const Matrix& a, const std::int64_t* x, std::int64_t* y) {
  using rng_detail::FoldMod;
  for (int i = 0; i < 3; ++i) {
    std::uint64_t sum = 0;
    for (int k = 0; k < 3; ++k) sum += static_cast<std::uint64_t>(FoldMod<c>(a[i][k] * static_cast<std::uint64_t>(x[k])));
    y[i] = FoldMod<c>(sum);
  }
}

// The recursion runs in doubles, several lanes to a register (viewing the
// block's arrays of doubles): each product and the difference a*x - b*y
// are integers below 2^53 in magnitude, so exact, and so is every step of
// the residues below.
typedef double Pair __attribute__((vector_size(16), may_alias));
typedef long long PairBits __attribute__((vector_size(16)));
typedef double Quad __attribute__((vector_size(32), may_alias));
typedef long long QuadBits __attribute__((vector_size(32)));

// V holds kLanes / (its width) lanes of the block side by side.
template <class V, class Bits>
[[gnu::always_inline]] inline void FillLanes(Block& b, const RngState& state) {
  using namespace rng_detail;
  constexpr int kWidth = sizeof(V) / sizeof(double);
  constexpr int kVectors = kLanes / kWidth;
  // Adding and taking away 1.5 * 2^52 rounds a double below 2^51 in
  // magnitude to an integer.
  constexpr double kRound = 6755399441055744.0;
  // The recursion reads its older terms back from the block. They are
  // residues within m/2 + 1 of zero (p less the multiple of m nearest it),
  // on which the products stay below 2^53; only the uniforms use the
  // residues in 0..m-1.
  V(*x1)[kVectors] = reinterpret_cast<V(*)[kVectors]>(b.x1);
  V(*x2)[kVectors] = reinterpret_cast<V(*)[kVectors]>(b.x2);
  for (int j = 0; j < kLanes; ++j) {
    const std::int64_t from1[3] = {state.s10, state.s11, state.s12};
    const std::int64_t from2[3] = {state.s20, state.s21, state.s22};
    std::int64_t y1[3], y2[3];
    Jump<209>(kJumps1[j], from1, y1);
    Jump<22853>(kJumps2[j], from2, y2);
    for (int i = 0; i < 3; ++i) {
      b.x1[i][j] = static_cast<double>(y1[i]);
      b.x2[i][j] = static_cast<double>(y2[i]);
    }
  }
  for (int t = 3; t < kLaneLength + 3; ++t) {
#pragma GCC unroll 8
    for (int v = 0; v < kVectors; ++v) {
      const V p1 = 1403580.0 * x1[t - 2][v] - 810728.0 * x1[t - 3][v];
      x1[t][v] = p1 - ((p1 * kInv1 + kRound) - kRound) * kM1;
      const V p2 = 527612.0 * x2[t - 1][v] - 1370589.0 * x2[t - 3][v];
      x2[t][v] = p2 - ((p2 * kInv2 + kRound) - kRound) * kM2;
    }
  }
  const V zero = V{} * 0.0, m1 = zero + kM1, m2 = zero + kM2, top = zero + kTop;
  for (int t = 3; t < kLaneLength + 3; ++t) {
#pragma GCC unroll 8
    for (int v = 0; v < kVectors; ++v) {
      const V r1 = x1[t][v], r2 = x2[t][v];
      // The difference of the residues in 0..m-1, exact (below 2^34).
      const V d = (r1 - r2) + (V)((Bits)m1 & (r1 < zero)) - (V)((Bits)m2 & (r2 < zero));
      const V u = d * kNorm + (V)((Bits)top & (d <= zero));
      for (int e = 0; e < kWidth; ++e) b.u[(v * kWidth + e) * kLaneLength + t - 3] = u[e];
    }
  }
}

}  // namespace

void FillNarrow(Block& b, const RngState& state) { FillLanes<Pair, PairBits>(b, state); }

#if defined(__x86_64__)
__attribute__((target("avx2"))) static void FillAvx2(Block& b, const RngState& state) {
  FillLanes<Quad, QuadBits>(b, state);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

bool FillWide(Block& b, const RngState& state) {
  if (!HasAvx2()) return false;
  FillAvx2(b, state);
  return true;
}
#else
bool FillWide(Block&, const RngState&) { return false; }
#endif

void Fill(Block& b, const RngState& state) {
  static std::uint64_t fills = 0;
  if (!FillWide(b, state)) FillNarrow(b, state);
  b.serial = ++fills;
}

RngState StateAfter(const Block& b, int taken) {
  // The state after step s of lane j: its values at steps s-2, s-1, s.
  const int lane = taken == 0 ? 0 : (taken - 1) / kLaneLength;
  const int s = taken - lane * kLaneLength;
  const auto value = [&](const double (*x)[kLanes], int i, double m) {
    const double r = x[s + i][lane];
    return static_cast<std::int64_t>(r < 0 ? r + m : r);
  };
  using rng_detail::kM1, rng_detail::kM2;
  return {value(b.x1, 0, kM1), value(b.x1, 1, kM1), value(b.x1, 2, kM1),
          value(b.x2, 0, kM2), value(b.x2, 1, kM2), value(b.x2, 2, kM2)};
}

}  // namespace rng_block

namespace {

rng_block::Block readBlock;
// Where the last reader stopped, and the state it handed back.
int readTaken = 0;
RngState readHandedBack{};
bool readKept = false;

bool SameState(const RngState& a, const RngState& b) {
  return a.s10 == b.s10 && a.s11 == b.s11 && a.s12 == b.s12 && a.s20 == b.s20 && a.s21 == b.s21 &&
         a.s22 == b.s22;
}

}  // namespace

const rng_block::Block& UniformReader::Held() { return readBlock; }

bool UniformReader::GoesOn() { return readKept && SameState(rngState, readHandedBack); }

const double* UniformReader::Open() {
  if (GoesOn()) return readBlock.u + readTaken;
  rng_block::Fill(readBlock, rngState);
  readTaken = 0;
  return readBlock.u;
}

int UniformReader::EndOffset() { return rng_block::kLength - readTaken; }

const double* UniformReader::Refill() {
  rng_block::Fill(readBlock, rng_block::StateAfter(readBlock, rng_block::kLength));
  return readBlock.u;
}

void UniformReader::HandBack(const double* at) {
  readTaken = static_cast<int>(at - readBlock.u);
  rngState = rng_block::StateAfter(readBlock, readTaken);
  readHandedBack = rngState;
  readKept = true;
}
