/*
 * Turns a REAL array into a display request by copying its elements in storage order, so the
 * request holds its own values whatever later happens to the array.
 */
#include "language/values/matrix_window_request.h"

#include "language/values/matrix_value.h"

MatrixWindowRequest MatrixWindowRequestFor(MATRIX& m, int kind, const std::string& format) {
  const bool dimensioned = m.Rows() != 0 || m.Cols() != 0;
  // A RECTANGULAR dimensioned 0 x 3 legitimately has no data and is shown empty; other arrays
  // without data go to GetData for its error.
  if (!m.Data() && (!dimensioned || ElementCountFor(m.Rows(), m.Cols(), m.StorageMode()) != 0))
    m.GetData(nullptr, nullptr);
  MatrixWindowRequest request;
  request.title = m.Name();
  request.kind = kind;
  request.rows = m.Rows();
  // A packed or general matrix shows one column in storage order.
  request.columns = kind == matrixwindow::kSymmetric ? m.Rows() : kind == matrixwindow::kRectangular ? m.Cols() : 1;
  if (m.Data() && m.ElementCount() > 0) {
    const auto* values = static_cast<const double*>(m.Data());
    request.values.assign(values, values + m.ElementCount());
  }
  request.cellFormat = MatrixCellFormatFor(request.values, format);
  return request;
}
