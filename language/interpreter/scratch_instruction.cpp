#include "language/interpreter/scratch_instruction.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/name16.h"
#include "language/interpreter/entry_range.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/integer_parameter.h"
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
  range.first = IntegerParameter(2, kEntryNotGiven);
  range.last = IntegerParameter(3, kEntryNotGiven);
  range.ApplySmplDefaults();
  // A range that runs backwards has no entries to hold.
  if (range.last < range.first) RaiseReversedRange(range.first, range.last);
  const std::int32_t length = range.last - range.first + 1;
  MATRIX* matrix = MatrixOption();

  const std::int32_t first = CreateNumberedSeries(number, typeid_::kReal);
  const EntrySpan span{range.first, range.last};
  if (matrix) {
    // One block, a column per series, that the matrix shows whole.
    const std::size_t count = static_cast<std::size_t>(number) * static_cast<std::size_t>(length);
    auto* block = static_cast<double*>(MemAllocPerm(std::max<std::size_t>(count, 1), sizeof(double)));
    std::fill(block, block + count, NAValue);
    for (std::int32_t k = 0; k < number; ++k) {
      SERIES* series = SeriesByNumber(first + k);
      series->MakeRangeAvailable(span, "Writing");
      series->UseLentStorage(reinterpret_cast<char*>(block + static_cast<std::size_t>(k) * length), span.first,
                             span.last);
    }
    matrix->AttachData(length, number, block);
  } else {
    for (std::int32_t n = first; n < first + number; ++n) {
      SERIES* series = SeriesByNumber(n);
      series->MakeRangeAvailable(span, "Writing");
      series->FillWithMissing();
    }
  }
  StoreIntegerParameter(4, first - 1);
}
