// Arrays of blocks glued into one matrix and one matrix split into blocks,
// and the rows of a matrix picked by a flag vector.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/matrix_call.h"
#include "language/builtins/matrix_functions.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

using namespace builtin;

constexpr int kMatrixBlockRect = storagemode::kRectangular;

// Block (p, q) of an array of arrays, read through its own view.
OperandView BlockView(const OperandView& blocks, std::int32_t p, std::int32_t q) {
  return MakeOperandView(ElementMatrix(const_cast<void*>(ViewElementChecked(blocks, p, q))));
}

// Copies the view into the rows x cols result x at (row, col).
void Place(const OperandView& v, std::vector<double>& x, std::int32_t rows, std::int32_t row, std::int32_t col) {
  for (std::int32_t j = 0; j < v.cols; ++j)
    for (std::int32_t i = 0; i < v.rows; ++i) x[static_cast<std::size_t>(col + j) * rows + row + i] = ViewReal(v, i, j);
}

// Block row heights from the first block column, column widths from the
// first block row; every block must match both (else 615).
void Glue(MatrixCall& c) {
  const OperandView b = ArgView(c, 0);
  std::vector<std::int32_t> heights(static_cast<std::size_t>(b.rows)), widths(static_cast<std::size_t>(b.cols));
  std::int32_t rows = 0, cols = 0;
  for (std::int32_t p = 0; p < b.rows && b.cols > 0; ++p) rows += heights[p] = BlockView(b, p, 0).rows;
  for (std::int32_t q = 0; q < b.cols && b.rows > 0; ++q) cols += widths[q] = BlockView(b, 0, q).cols;
  std::vector<double> x(static_cast<std::size_t>(rows) * cols);
  std::int32_t col = 0;
  for (std::int32_t q = 0; q < b.cols; ++q) {
    std::int32_t row = 0;
    for (std::int32_t p = 0; p < b.rows; ++p) {
      const OperandView v = BlockView(b, p, q);
      if (v.rows != heights[p] || v.cols != widths[q]) RaiseMissingObject();
      Place(v, x, rows, row, col);
      row += heights[p];
    }
    col += widths[q];
  }
  ReturnDense(c, kMatrixBlockRect, rows, cols, x.data());
}

void BlockDiagonal(MatrixCall& c) {
  const OperandView b = ArgView(c, 0);
  RequireVector(b, "%BLOCKDIAG");
  const std::int32_t n = Length(b);
  std::vector<OperandView> views;
  std::int32_t rows = 0, cols = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    views.push_back(BlockView(b, b.rows == 1 ? 0 : k, b.rows == 1 ? k : 0));
    rows += views.back().rows;
    cols += views.back().cols;
  }
  std::vector<double> x(static_cast<std::size_t>(rows) * cols, 0.0);
  std::int32_t row = 0, col = 0;
  for (const OperandView& v : views) {
    Place(v, x, rows, row, col);
    row += v.rows;
    col += v.cols;
  }
  ReturnDense(c, kMatrixBlockRect, rows, cols, x.data());
}

// Writes into the assigned array of arrays: k x k blocks of A cut by s.
void Split(MatrixCall& c) {
  const int rectangularReal = CurrentTypeTable().FindOrAdd(kMatrixBlockRect, typeid_::kReal);
  MATRIX* target = c.target;
  if (!target || target->StorageMode() != kMatrixBlockRect || target->ElementType() != rectangularReal)
    RaiseError(604, "%BLOCKSPLIT");
  const OperandView a = ArgView(c, 0), s = ArgView(c, 1);
  const std::int32_t k = Length(s);
  const std::vector<std::int32_t> sizes = IntegerVector(s);
  std::vector<std::int32_t> offsets(static_cast<std::size_t>(k) + 1, 0);
  for (std::int32_t p = 0; p < k; ++p) {
    if (sizes[p] < 0) RaiseError(608, "%BLOCKSPLIT");
    offsets[p + 1] = offsets[p] + sizes[p];
  }
  if (offsets[k] != a.rows || offsets[k] != a.cols) RaiseError(602, a.rows, a.cols, offsets[k], offsets[k], "%BLOCKSPLIT");
  const std::vector<double> x = Dense(a);
  target->Dimension(k, k);
  for (std::int32_t q = 0; q < k; ++q)
    for (std::int32_t p = 0; p < k; ++p) {
      MATRIX* block = ElementMatrix(target->RectElement(p + 1, q + 1));
      auto* y = static_cast<double*>(block->Dimension(sizes[p], sizes[q]));
      for (std::int32_t j = 0; j < sizes[q]; ++j)
        for (std::int32_t i = 0; i < sizes[p]; ++i)
          y[static_cast<std::size_t>(j) * sizes[p] + i] = x[static_cast<std::size_t>(offsets[q] + j) * a.rows + offsets[p] + i];
    }
  c.stored = true;
  ReturnMatrix(c, target);
}

// The rows whose flag is neither missing nor 0, in order.
void Compress(MatrixCall& c) {
  const OperandView a = ArgView(c, 0), v = ArgView(c, 1);
  if (Length(v) != a.rows || !VectorShaped(v)) RaiseError(602, a.rows, a.cols, v.rows, v.cols, "%COMPRESS");
  std::vector<std::int32_t> kept;
  for (std::int32_t i = 0; i < a.rows; ++i) {
    const double flag = VectorAt(v, i);
    if (!IsNA(flag) && flag != 0.0) kept.push_back(i);
  }
  const auto rows = static_cast<std::int32_t>(kept.size());
  std::vector<double> x(static_cast<std::size_t>(rows) * a.cols);
  for (std::int32_t j = 0; j < a.cols; ++j)
    for (std::int32_t i = 0; i < rows; ++i) x[static_cast<std::size_t>(j) * rows + i] = ViewReal(a, kept[i], j);
  ReturnDense(c, kMatrixBlockRect, rows, a.cols, x.data());
}

}  // namespace

bool CallMatrixBlockFunction(int code, MatrixCall& c) {
  switch (code) {
    case BuiltinCode("%BLOCKGLUE"): Glue(c); return true;
    case BuiltinCode("%BLOCKDIAG"): BlockDiagonal(c); return true;
    case BuiltinCode("%BLOCKSPLIT"): Split(c); return true;
    case BuiltinCode("%COMPRESS"): Compress(c); return true;
    default: return false;
  }
}
