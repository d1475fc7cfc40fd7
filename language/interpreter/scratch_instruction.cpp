/*
 * Creates numbered scratch series over a range of entries, each entry starting as missing. With
 * the MATRIX option the series are columns of one block that the named matrix shows as well;
 * without it each series gets its range separately. Either way the fourth parameter receives a
 * base number from which the new series are counted.
 */
#include "language/interpreter/scratch_instruction.h"

#include <cstdint>
#include <cstring>

#include "core/messages/errors.h"
#include "core/text/name16.h"
#include "language/interpreter/entry_range.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/integer_parameter.h"
#include "language/interpreter/series_block.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "core/messages/range_errors.h"

namespace {

#define SCR_OPTIONS(X) X(kOptionMatrix, "MAT", typeid_::kVarRectangularReal, 0)
ZOLT_OPTION_ENUM(ScratchOption, SCR_OPTIONS);

// The RECTANGULAR[REAL] variable the MATRIX option names, or none.
MATRIX* MatrixOption() {
  const OptionValue& option = Interpreter().optionValues[kOptionMatrix];
  if (!option.given || option.type >= 0) return nullptr;
  const auto* record = reinterpret_cast<const ExpressionText*>(option.value);
  const std::string text(record->Text(), static_cast<std::size_t>(record->length));
  char name[kNameLength + 1] = {};
  std::strncpy(name, text.c_str(), kNameLength);
  // The zeroed buffer has one byte more than strncpy may fill, so the name always ends in a zero.
  // A longer name is refused by its full size here, not silently cut.
  if (text.size() > kNameLength || !ValidateName(name)) RaiseError(103);
  return static_cast<MATRIX*>(FindOrCreateVariable(name, typeid_::kRectangularReal));
}

}  // namespace

constexpr InstructionDeclaration kScrDeclaration{kCodeScratch,
                                                 "SCRATCH",
                                                 {typeid_::kInteger, typeid_::kEntryRange, typeid_::kVarInteger},
                                                 ZOLT_OPTION_ROWS(SCR_OPTIONS),
                                                 {}};

void ExecuteSCR() {
  const std::int32_t number = IntegerParameter(1, 0);
  if (number < 0) RaiseError(1502, "SCRATCH parameter number", static_cast<long>(number), ">=0");
  EntryRange range;
  range.Init();
  // An end left out stays marked as not given until the SMPL defaults are applied, so the ends are
  // compared only after that.
  range.first = IntegerParameter(2, kEntryNotGiven);
  range.last = IntegerParameter(3, kEntryNotGiven);
  range.ApplySmplDefaults();
  // A range that runs backwards has no entries to hold.
  if (range.last < range.first) RaiseReversedRange(range.first, range.last);
  // Both ends count: entries 5 to 12 give a length of 8.
  const std::int32_t length = range.last - range.first + 1;
  // The option is resolved before any series is created, so a bad matrix name raises its error
  // with no series made.
  MATRIX* matrix = MatrixOption();

  const EntrySpan span{range.first, range.last};
  std::int32_t first = 0;
  if (matrix) {
    // One block, a column per series, that the matrix shows whole.
    double* block = CreateSeriesBlock(number, span, SeriesColumnLink::kPinned, first);
    matrix->AttachData(length, number, block);
  } else {
    first = CreateNumberedSeries(number, typeid_::kReal);
    for (std::int32_t n = first; n < first + number; ++n) {
      SERIES* series = SeriesByNumber(n);
      series->MakeRangeAvailable(span, "Writing");
      series->FillWithMissing();
    }
  }
  // The number below the first is stored, so that adding j gives the j-th series: with 3 series
  // numbered 8 to 10 the variable gets 7, and 7 + 1 is the first.
  StoreIntegerParameter(4, first - 1);
}
