#include "language/interpreter/allocate_instruction.h"

#include <cstdint>

#include "core/messages/errors.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/integer_parameter.h"
#include "language/interpreter/scratch_instruction.h"
#include "language/interpreter/smpl_state.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"

namespace {

constexpr int kCodeAllocate = 47;
constexpr int kCodeScratch = 48;

void RequireAtLeast(const char* name, std::int32_t value, std::int32_t least, const char* bound) {
  if (value < least) RaiseError(1502, name, static_cast<long>(value), bound);
}

}  // namespace

void ExecuteALL() {
  const int count = Interpreter().parameterCount;
  std::int32_t number = 0;
  std::int32_t length = 0;
  if (count == 1) {
    length = IntegerParameter(1, 0);
  } else {
    number = IntegerParameter(1, 0);
    RequireAtLeast("number", number, 0, ">=0");
    length = IntegerParameter(2, 0);
  }
  RequireAtLeast("length", length, 1, ">0");
  const std::int32_t equations = count >= 3 ? IntegerParameter(3, 0) : 0;
  RequireAtLeast("equations", equations, 0, ">=0");
  if (equations > 0) {
    RequireAtLeast("maxvar", count >= 4 ? IntegerParameter(4, 0) : 0, 1, ">0");
    // The equation table is not part of this build: refuse rather than
    // report equations that were never made.
    RaiseInstructionNotAvailable(kCodeAllocate);
  }

  // The series together are a length by number block of values; a count
  // beyond 32 bits cannot be held.
  CheckedElementCount(length, number);
  const std::int32_t first = CreateNumberedSeries(number, typeid_::kReal);
  FixDefaultLength(length);
  for (std::int32_t n = first; n < first + number; ++n) {
    SERIES* series = SeriesByNumber(n);
    series->MakeRangeAvailable(EntrySpan{1, length}, "Writing");
    series->FillWithMissing();
  }
}

void RegisterSeriesInstructions() {
  SetInstructionHandler(kCodeAllocate, ExecuteALL);
  SetInstructionHandler(kCodeScratch, ExecuteSCR);
}
