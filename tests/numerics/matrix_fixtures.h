#pragma once
// Small fixtures shared by the matrix tests: seeded random matrices, dense
// copies of packed ones, naive reference products, and the text form in
// which matrices go to the numpy/scipy oracle.
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"

namespace matrixtest {

using Matrix = std::vector<double>;  // dense, by columns

inline Matrix RandomMatrix(int rows, int cols, unsigned seed, double low = -1.0, double high = 1.0) {
  std::mt19937_64 engine(seed);
  std::uniform_real_distribution<double> uniform(low, high);
  Matrix m(static_cast<std::size_t>(rows) * cols);
  for (double& x : m) x = uniform(engine);
  return m;
}

// A well-conditioned matrix: random plus n on the diagonal.
inline Matrix WellConditioned(int n, unsigned seed) {
  Matrix m = RandomMatrix(n, n, seed);
  for (int i = 0; i < n; ++i) m[i * n + i] += n;
  return m;
}

// Packed symmetric from the lower triangle of a dense symmetric matrix.
inline Matrix Pack(const Matrix& dense, int n) {
  Matrix p;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) p.push_back(dense[j * n + i]);
  }
  return p;
}

// Dense symmetric from packed symmetric.
inline Matrix Unpack(const Matrix& packed, int n) {
  Matrix d(static_cast<std::size_t>(n) * n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) d[j * n + i] = d[i * n + j] = packed[i * (i + 1) / 2 + j];
  }
  return d;
}

// Dense lower triangle from a packed lower-triangular matrix.
inline Matrix UnpackLower(const Matrix& packed, int n) {
  Matrix d(static_cast<std::size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) d[j * n + i] = packed[i * (i + 1) / 2 + j];
  }
  return d;
}

inline Matrix Multiply(const Matrix& a, const Matrix& b, int m, int k, int n) {
  Matrix out(static_cast<std::size_t>(m) * n, 0.0);
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < n; ++j) {
      double s = 0.0;
      for (int l = 0; l < k; ++l) s += a[l * m + i] * b[j * k + l];
      out[j * m + i] = s;
    }
  }
  return out;
}

inline Matrix Transpose(const Matrix& a, int rows, int cols) {
  Matrix t(a.size());
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) t[i * cols + j] = a[j * rows + i];
  }
  return t;
}

// A symmetric positive definite matrix M M' + n I, packed.
inline Matrix RandomSpdPacked(int n, unsigned seed) {
  const Matrix m = RandomMatrix(n, n, seed);
  Matrix s = Multiply(m, Transpose(m, n, n), n, n, n);
  for (int i = 0; i < n; ++i) s[i * n + i] += n;
  return Pack(s, n);
}

// Largest |a - b| relative to the largest |b| (or 1 when b is tiny).
inline double RelativeError(const Matrix& a, const Matrix& b) {
  double diff = 0.0, size = 0.0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    diff = std::fmax(diff, std::fabs(a[i] - b[i]));
    size = std::fmax(size, std::fabs(b[i]));
  }
  if (a.size() != b.size()) return INFINITY;
  return diff / std::fmax(size, 1e-300);
}

// Numbers as text, full precision, for the oracle's standard input.
inline std::string Text(const Matrix& values) {
  std::ostringstream out;
  out.precision(17);
  for (double v : values) out << v << ' ';
  out << '\n';
  return out.str();
}

// Runs an oracle script and returns the numbers of each line it prints, one
// row per line; a row of the wrong length is reported by the caller's check.
inline std::vector<std::vector<double>> OracleRows(const std::string& script, const std::string& input) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(testsupport::RunPython(script, input));
  for (std::string line; std::getline(lines, line);) rows.push_back(testsupport::ParseNumbers(line));
  return rows;
}

}  // namespace matrixtest
