#pragma once
// Blocks of a quasi-triangular Schur form. The block table holds one entry
// per diagonal block in order: i+1 for a 1 x 1 block starting at i, -(i+1)
// (the bitwise complement of i) for a 2 x 2 block starting at i.
#include <cstdint>

// Up to 2 x 2 doubles, held by columns.
struct SchurBlock {
  std::int32_t rows = 0;
  std::int32_t cols = 0;
  double v[4] = {0.0, 0.0, 0.0, 0.0};

  double& At(std::int32_t r, std::int32_t c) { return v[c * rows + r]; }
  double At(std::int32_t r, std::int32_t c) const { return v[c * rows + r]; }
};

inline std::int32_t BlockStart(std::int32_t entry) { return entry > 0 ? entry - 1 : ~entry; }
inline std::int32_t BlockSize(std::int32_t entry) { return entry > 0 ? 1 : 2; }

// Fills blocks with the block table of the n x n quasi-triangular S: a block
// at i is 1 x 1 when i is the last position or S(i+1, i) is exactly 0.
// Returns the number of blocks.
std::int32_t BuildSchurBlockTable(const double* S, std::int32_t n, std::int32_t* blocks);

// Block (j, k) of a packed symmetric matrix.
void PackedSchurBlock(std::int32_t j, std::int32_t k, const std::int32_t* blocks, const double* packed,
                      SchurBlock* out);
// Block (j, k) of a dense n x n matrix.
void DenseSchurBlock(std::int32_t j, std::int32_t k, const std::int32_t* blocks, const double* dense,
                     std::int32_t n, SchurBlock* out);
// accumulator += left * right, or left * right' when transposeRight.
void SchurBlockMultiplyAdd(SchurBlock* accumulator, const SchurBlock& left, const SchurBlock& right,
                           bool transposeRight);
