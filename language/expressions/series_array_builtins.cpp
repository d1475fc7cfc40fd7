/*
 * Carries out the functions on an array of series: reading or writing its series at one entry,
 * listing series numbers along a row or column, and finding or making a series by name. The
 * dispatcher at the end picks the function by its code. Arguments lie in consecutive cells from
 * `a`, and the result replaces a[0], so each function reads its arguments first. The array
 * functions fetch the matrix through SeriesArray, then reach the series by storage position or
 * through an operand view.
 */
#include "language/expressions/series_array_builtins.h"

#include <cstdint>
#include <cstring>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/expressions/operand_view.h"
#include "language/expressions/text_values.h"
#include "language/builtins/cell_values.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

using builtin::SetArray;

constexpr int kValuesAtEntry = 254, kPutAtEntry = 255, kSeriesOfName = 384, kSeriesRow = 450, kSeriesColumn = 451;

// The array of series, with its data (615 missing, 601 without data).
MATRIX& SeriesArray(const ValueCell& c) {
  MATRIX& m = RequireMatrix(static_cast<MATRIX*>(c.value.object));
  std::int32_t rows = 0, cols = 0;
  // The dimensions go unused here; the call is made for its check that the matrix has data.
  m.GetData(&rows, &cols);
  return m;
}

// Element k of the array in storage order: the series built in place there.
SERIES* SeriesAt(const MATRIX& array, std::int32_t k) {
  // The stride counts bytes, hence the char pointer: with a stride of 200, element 3 starts 600
  // bytes in. Widening k first keeps the product out of 32-bit arithmetic.
  char* at = static_cast<char*>(array.Data()) + static_cast<std::size_t>(k) * array.Stride();
  return static_cast<SERIES*>(static_cast<void*>(at));
}

// A matrix of the array's kind and shape with each series's value at t.
void ValuesAtEntry(ValueCell* a) {
  MATRIX& array = SeriesArray(a[0]);
  const std::int32_t t = a[1].value.integer;
  // Sharing the array's storage mode and dimensions makes position k the same element in both, so
  // one flat loop is enough.
  MATRIX* out = NewTemporaryMatrix(typeid_::kReal, array.StorageMode());
  auto* x = static_cast<double*>(out->Dimension(array.Rows(), array.Cols()));
  for (std::int32_t k = 0; k < array.ElementCount(); ++k) {
    const void* value = SeriesAt(array, k)->EntryAddress(t);
    // A series without entry t gives NA instead of an error.
    x[k] = value ? *static_cast<const double*>(value) : NAValue;
  }
  SetArray(a[0], out);
}

// Each series takes the matching element of the matrix at entry t.
void PutAtEntry(ValueCell* a) {
  MATRIX& array = SeriesArray(a[0]);
  const std::int32_t t = a[1].value.integer;
  auto* values = static_cast<MATRIX*>(a[2].value.object);
  const OperandView target = MakeOperandView(&array);
  const OperandView source = MakeOperandView(values);
  const bool symmetric = target.kind == typekind::kSymmetric || source.kind == typekind::kSymmetric;
  if (symmetric && target.kind != source.kind) RaiseError(603, source.rows, source.cols, "%PT", "Same Size and Type");
  // Every series needs a value: the shapes must agree.
  CheckConformable(target, source, conform::kSameShapeOrVectors, "%PT");
  // Vectors may lie in different directions: with a 3x1 target and a 1x3 source, target element
  // (2,0) takes source element (0,2).
  const bool sameOrientation = source.rows == target.rows;
  for (std::int32_t j = 0; j < target.cols; ++j) {
    for (std::int32_t i = 0; i < target.rows; ++i) {
      const void* at = ViewElementTarget(target, i, j);
      if (!at) continue;
      auto* series = static_cast<SERIES*>(const_cast<void*>(at));
      // Only entry t is asked for, yet the returned pointer is indexed by entry number, hence
      // data[t]. The call must come before the store.
      auto* data = reinterpret_cast<double*>(series->PrepareForWrite({t, t}));
      data[t] = sameOrientation ? ViewReal(source, i, j) : ViewReal(source, j, i);
    }
  }
  SetArray(a[0], values);
}

// The series variable of the label's name, made when the name is new.
void SeriesOfName(ValueCell* a) {
  if (a[0].typeId == 0) RaiseError(122, "STRING", "Out-of-Range Reference", "");
  // One character more than the label, so that a name of full width still ends in a null.
  char name[text::kLabelChars + 1];
  std::memcpy(name, a[0].value.label, text::kLabelChars);
  text::LabelToName(name);
  name[text::kLabelChars] = '\0';
  SymbolEntry entry;
  // A known name must already be a variable holding a REAL series; only then, or when the name is
  // new, is FindOrCreateVariable reached.
  if (LookupSymbol(name, &entry, symbolscope::kNormal)) {
    if (!IsVariableCode(entry.code)) RaiseError(127);
    if (entry.typeId != typeid_::kSeriesReal)
      RaiseError(122, CurrentTypeTable().TypeName(entry.typeId), CurrentTypeTable().TypeName(typeid_::kSeriesReal),
                 "");
  }
  a[0].value.object = FindOrCreateVariable(name, typeid_::kSeriesReal);
  a[0].typeId = typeid_::kSeriesReal;
}

// The series numbers of row i (or column i) of the array, 1-based.
void NumbersAlong(ValueCell* a, bool row) {
  MATRIX& array = SeriesArray(a[0]);
  const OperandView v = MakeOperandView(&array);
  const std::int32_t i = a[1].value.integer, size = row ? v.rows : v.cols, count = row ? v.cols : v.rows;
  if (i < 1 || i > size) RaiseError(617, row ? "Row" : "Column", i, i, row ? "%SROW" : "%SCOL");
  MATRIX* out = NewTemporaryMatrix(typeid_::kInteger, storagemode::kVector);
  auto* x = static_cast<std::int32_t*>(out->Dimension(count, 1));
  for (std::int32_t k = 0; k < count; ++k) {
    // i is 1-based and the view 0-based: row 2 of a 3x4 array reads (1,0) to (1,3). A negative
    // offset means no element there.
    const std::int64_t at = row ? ViewElementOffset(v, i - 1, k) : ViewElementOffset(v, k, i - 1);
    x[k] = at < 0 ? kSeriesNoNumber : SeriesNumber(SeriesAt(array, static_cast<std::int32_t>(at)));
  }
  SetArray(a[0], out);
}

}  // namespace

bool CallSeriesArrayBuiltin(int code, ValueCell* a) {
  switch (code) {
    case kValuesAtEntry: ValuesAtEntry(a); return true;
    case kPutAtEntry: PutAtEntry(a); return true;
    case kSeriesOfName: SeriesOfName(a); return true;
    case kSeriesRow: NumbersAlong(a, true); return true;
    case kSeriesColumn: NumbersAlong(a, false); return true;
    default: return false;
  }
}
