#include "language/interpreter/allocate_instruction.h"
#include "core/app/start_up_code.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/integer_parameter.h"
#include "language/interpreter/scratch_instruction.h"
#include "language/interpreter/series_block.h"
#include "language/interpreter/smpl_state.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/equation_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"

namespace {


void RequireAtLeast(const char* name, std::int32_t value, std::int32_t least, const char* bound) {
  if (value < least)
    RaiseError(1502, ("ALLOCATE parameter " + std::string(name)).c_str(), static_cast<long>(value), bound);
}

// Equations 1 to n take their term and coefficient arrays as rows of two
// permanent blocks; %COEFF views the coefficients, maxvar by n.
void LendEquationArrays(std::int32_t equations, std::int32_t maxvar) {
  const std::size_t cells = static_cast<std::size_t>(CheckedElementCount(maxvar, equations));
  auto* coefficients = static_cast<double*>(MemAllocPerm(cells, sizeof(double)));
  std::fill(coefficients, coefficients + cells, NAValue);
  auto* terms = static_cast<RegressorTerm*>(MemAllocPerm(cells, sizeof(RegressorTerm)));
  std::memset(static_cast<void*>(terms), 0, cells * sizeof(RegressorTerm));
  EnsureEquationCount(equations);
  for (std::int32_t j = 1; j <= equations; ++j) {
    EQUATION* e = EquationByNumber(j);
    const std::size_t row = static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(maxvar);
    // What the equation held so far moves into its rows when it fits.
    if (e->termCount > maxvar) e->termCount = -1;
    if (e->termCount > 0) {
      std::copy(e->terms, e->terms + e->termCount, terms + row);
      e->CopyCoefficientsTo(coefficients + row);
    }
    e->LendArrays(terms + row, coefficients + row, maxvar);
  }
  SymbolEntry entry;
  if (LookupSymbol("%COEFF", &entry, symbolscope::kGlobal) && entry.object)
    static_cast<MATRIX*>(entry.object)->AttachData(maxvar, equations, coefficients);
}

}  // namespace

// REGRESSORS and CMOMENT reserved room for the last regression's
// coefficients and for the cross moments ahead of time; both grow to what
// they hold, so neither option has anything to do.
#define ALL_OPTIONS(X)                           \
  X(kOptRegressors, "REG", typeid_::kInteger, 0) \
  X(kOptCmoment, "CMO", typeid_::kInteger, 0)

constexpr InstructionDeclaration kAllDeclaration{
    kCodeAllocate,
    "ALLOCATE",
    {typeid_::kInteger, typeid_::kInteger, typeid_::kInteger, typeid_::kInteger},
    ZOLT_OPTION_ROWS(ALL_OPTIONS),
    {},
    {},
    {"REG", "CMO"}};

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
  // Annual data past 1800 years is nearly always a length meant as a year.
  const CalendarScheme& calendar = WorkspaceCalendar();
  if (length > 1799 && calendar.scheme == kSchemePeriodsPerYear && calendar.periods == 1 &&
      calendar.panelKind == kPanelNone)
    ReportWarning(1203, static_cast<long>(length));
  const std::int32_t equations = count >= 3 ? IntegerParameter(3, 0) : 0;
  RequireAtLeast("equations", equations, 0, ">=0");
  if (equations > 0) {
    const std::int32_t maxvar = count >= 4 ? IntegerParameter(4, 0) : 0;
    RequireAtLeast("maxvar", maxvar, 1, ">0");
    LendEquationArrays(equations, maxvar);
  }

  // The series together are a length by number block of values, which %X
  // shows (series k is its column k); a count beyond 32 bits cannot be held.
  CheckedElementCount(length, number);
  FixDefaultLength(length);
  std::int32_t first = 0;
  double* block = CreateSeriesBlock(number, EntrySpan{1, length}, SeriesColumnLink::kMovable, first);
  SymbolEntry entry;
  if (LookupSymbol("%X", &entry, symbolscope::kGlobal) && entry.object) {
    auto* x = static_cast<MATRIX*>(entry.object);
    x->AttachData(length, number, block);
    // A store of the whole array copies into the series.
    x->SetAttached(block != nullptr);
  }
}

ZOLT_START_UP_CODE void RegisterSeriesInstructions() {
  RegisterInstruction(kAllDeclaration, ExecuteALL);
  RegisterInstruction(kScrDeclaration, ExecuteSCR);
}
