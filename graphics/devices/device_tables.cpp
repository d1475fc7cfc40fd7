/*
 * Hands out constant drawing tables by number, strokes for symbols and dash and gap lengths for
 * lines. Each lookup checks its number and falls back to entry 0 when it is out of range. The
 * tables last for the whole run, so callers may keep the pointers and must not free them.
 */
#include "graphics/devices/device_tables.h"

namespace {

constexpr std::uint8_t kShape0[] = {4, 0x41, 56, 0x42, 24};
constexpr std::uint8_t kShape1[] = {5, 8, 24, 40, 56, 8};
constexpr std::uint8_t kShape2[] = {5, 0, 16, 32, 48, 0};
constexpr std::uint8_t kShape3[] = {4, 16, 37, 59, 16};
constexpr std::uint8_t kShape4[] = {4, 5, 27, 48, 5};
constexpr std::uint8_t kShape5[] = {4, 11, 32, 53, 11};
constexpr std::uint8_t kShape6[] = {4, 0, 21, 43, 0};
constexpr std::uint8_t kShape7[] = {12, 0x44, 0, 32, 0x40, 8, 40, 0x40, 16, 48, 0x40, 24, 56};
constexpr std::uint8_t kShape8[] = {6, 16, 42, 3, 29, 54, 16};
constexpr std::uint8_t kShape9[] = {6, 0x44, 16, 48, 0x40, 0, 32};
constexpr std::uint8_t kShape10[] = {6, 0x44, 8, 40, 0x40, 24, 56};
constexpr std::uint8_t kShape11[] = {6, 16, 29, 42, 54, 3, 16};
constexpr std::uint8_t kShape12[] = {9, 0, 8, 16, 24, 32, 40, 48, 56, 0};
// The place in this list is the shape number, so a new shape belongs at the end, with
// kSymbolShapes raised to match.
constexpr const std::uint8_t* kShapes[kSymbolShapes] = {kShape0, kShape1, kShape2,  kShape3,  kShape4,
                                                        kShape5, kShape6, kShape7,  kShape8,  kShape9,
                                                        kShape10, kShape11, kShape12};

constexpr int kDash1[] = {1, 1};
constexpr int kDash2[] = {4, 4};
constexpr int kDash3[] = {5, 2, 1, 2, 5, 2};
constexpr int kDash4[] = {6, 2, 1, 2};
constexpr int kDash5[] = {6, 2, 1, 2, 1, 2};
constexpr int kDash6[] = {1, 3};
constexpr int kDash7[] = {1, 9};

}  // namespace

const std::uint8_t* SymbolShapeBytes(int shape) {
  return kShapes[shape >= 0 && shape < kSymbolShapes ? shape : 0];
}

int DashPattern(int pattern, const int** lengths) {
  static constexpr struct {
    const int* lengths;
    // The counts are kept by hand and must match the arrays above.
    int count;
  } kPatterns[kDashPatterns] = {{nullptr, 0}, {kDash1, 2}, {kDash2, 2}, {kDash3, 6},
                                {kDash4, 4},  {kDash5, 6}, {kDash6, 2}, {kDash7, 2}};
  // Pattern 0 has a null array, so callers must go by the count before reading lengths.
  if (pattern < 0 || pattern >= kDashPatterns) pattern = 0;
  *lengths = kPatterns[pattern].lengths;
  return kPatterns[pattern].count;
}
