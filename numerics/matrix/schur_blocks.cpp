/*
 * Splits a quasi-triangular matrix into 1 x 1 and 2 x 2 diagonal blocks and does the small matrix
 * arithmetic on them. BuildSchurBlockTable comes first; the two readers use its entries to copy a
 * block into a SchurBlock, and SchurBlockMultiplyAdd combines such blocks.
 */
#include "numerics/matrix/schur_blocks.h"

#include "numerics/matrix/sym_packed.h"

std::int32_t BuildSchurBlockTable(const double* S, std::int32_t n, std::int32_t* blocks) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < n;) {
    if (i == n - 1 || S[DenseIndex(i + 1, i, n)] == 0.0) {
      blocks[count++] = i + 1;
      i += 1;
    } else {
      // The complement keeps a block at 0 negative, as ~0 is -1. For n = 3 with S(1, 0) nonzero
      // the table is -1, 3.
      blocks[count++] = ~i;
      i += 2;
    }
  }
  return count;
}

void PackedSchurBlock(std::int32_t j, std::int32_t k, const std::int32_t* blocks, const double* packed,
                      SchurBlock* out) {
  // The sizes must be set before At is used, because rows is its column stride.
  out->rows = BlockSize(blocks[j]);
  out->cols = BlockSize(blocks[k]);
  const std::int32_t r0 = BlockStart(blocks[j]);
  const std::int32_t c0 = BlockStart(blocks[k]);
  for (std::int32_t c = 0; c < out->cols; ++c) {
    for (std::int32_t r = 0; r < out->rows; ++r) out->At(r, c) = packed[PackedIndex(r0 + r, c0 + c)];
  }
}

void DenseSchurBlock(std::int32_t j, std::int32_t k, const std::int32_t* blocks, const double* dense,
                     std::int32_t n, SchurBlock* out) {
  out->rows = BlockSize(blocks[j]);
  out->cols = BlockSize(blocks[k]);
  const std::int32_t r0 = BlockStart(blocks[j]);
  const std::int32_t c0 = BlockStart(blocks[k]);
  for (std::int32_t c = 0; c < out->cols; ++c) {
    for (std::int32_t r = 0; r < out->rows; ++r) out->At(r, c) = dense[DenseIndex(r0 + r, c0 + c, n)];
  }
}

void SchurBlockMultiplyAdd(SchurBlock* accumulator, const SchurBlock& left, const SchurBlock& right,
                           bool transposeRight) {
  // The accumulator's own sizes drive the loops, so the caller sets them, and its starting values,
  // beforehand.
  for (std::int32_t c = 0; c < accumulator->cols; ++c) {
    for (std::int32_t r = 0; r < accumulator->rows; ++r) {
      double s = 0.0;
      for (std::int32_t l = 0; l < left.cols; ++l) {
        s += left.At(r, l) * (transposeRight ? right.At(c, l) : right.At(l, c));
      }
      accumulator->At(r, c) += s;
    }
  }
}
