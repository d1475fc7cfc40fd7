#include "numerics/order/value_sort.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>

#include "core/text/na_value.h"

namespace {

constexpr int kDigitBits = 11;
constexpr int kDigits = (64 + kDigitBits - 1) / kDigitBits;
constexpr std::uint64_t kDigitMask = (std::uint64_t{1} << kDigitBits) - 1;
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

// Unsigned keys in the wanted order: NA last, zeros of both signs equal.
inline std::uint64_t SortKey(double v, std::uint64_t flip) {
  if (IsNA(v)) return ~std::uint64_t{0};
  const std::uint64_t bits = v == 0.0 ? 0 : std::bit_cast<std::uint64_t>(v);
  const std::uint64_t ordered = (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
  // Decreasing order flips every valid key; none becomes the NA key, which
  // only a NaN could have.
  return ordered ^ flip;
}

}  // namespace

void SortValuesKeepingTies(double* values, std::int64_t n, bool ascending) {
  if (n < 2) return;
  const std::uint64_t flip = ascending ? 0 : ~std::uint64_t{0};
  std::array<std::array<std::int64_t, kDigitMask + 1>, kDigits> counts{};
  for (std::int64_t i = 0; i < n; ++i) {
    const std::uint64_t key = SortKey(values[i], flip);
    for (int d = 0; d < kDigits; ++d) ++counts[d][(key >> (d * kDigitBits)) & kDigitMask];
  }
  std::unique_ptr<double[]> spare(new double[static_cast<std::size_t>(n)]);
  double* from = values;
  double* to = spare.get();
  for (int d = 0; d < kDigits; ++d) {
    std::array<std::int64_t, kDigitMask + 1>& count = counts[d];
    // A digit every key shares moves nothing.
    const int shift = d * kDigitBits;
    if (count[(SortKey(from[0], flip) >> shift) & kDigitMask] == n) continue;
    std::int64_t at = 0;
    for (std::int64_t& c : count) at += std::exchange(c, at);
    for (std::int64_t i = 0; i < n; ++i) {
      const double v = from[i];
      to[count[(SortKey(v, flip) >> shift) & kDigitMask]++] = v;
    }
    std::swap(from, to);
  }
  if (from != values) std::memcpy(values, from, sizeof(double) * static_cast<std::size_t>(n));
}
