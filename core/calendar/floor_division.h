#pragma once
// Integer division and remainder rounding toward minus infinity: entries
// before entry 1 and days before year 1 must keep the same cycle as later
// ones, which truncating division does not.

constexpr long long FloorDiv(long long a, long long b) {
  const long long q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr long long FloorMod(long long a, long long b) { return a - FloorDiv(a, b) * b; }
