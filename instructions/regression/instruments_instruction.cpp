// INSTRUMENTS: the list of instruments the instrumental-variable
// estimators use, set, extended or reduced by a regressor list.
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "estimation/regressors/lag_list_print.h"
#include "estimation/regressors/term_table.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/regression/regression_instructions.h"
#include "language/interpreter/integer_parameter.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/instrument_list.h"
#include "language/values/regressor_list.h"
#include "language/values/symbols.h"

namespace {

#define INSTRUMENTS_OPTIONS(X) \
  X(kInstrumentsAdd, "ADD", kSwitchOption, 0) \
  X(kInstrumentsDrop, "DRO", kSwitchOption, 0) \
  X(kInstrumentsPrint, "PRI", kSwitchOption, 0)
ZOLT_OPTION_ENUM(InstrumentsOption, INSTRUMENTS_OPTIONS);

}  // namespace

constexpr InstructionDeclaration kInstrumentsDeclaration{kCodeInstruments,
                                                         "INSTRUMENTS",
                                                         {typeid_::kListOf, typeid_::kElementArrayInteger},
                                                         ZOLT_OPTION_ROWS(INSTRUMENTS_OPTIONS),
                                                         {}};

void ExecuteINSTRUMENTS() {
  const int given = Interpreter().parameterCount;
  std::vector<std::int32_t> tokens;
  for (int k = 1; k <= given; ++k) tokens.push_back(IntegerParameter(k, 0));
  const auto n = static_cast<std::int32_t>(tokens.size());
  // The expanded length is counted first, because one item of the list can stand for several lags
  // and the buffer must hold them all.
  const std::int32_t count = CountRegressorList(tokens.data(), n);
  // An empty list ends the instruction here, leaving the current instruments and %NINSTR as they
  // were, with nothing printed.
  if (count == 0) return;
  std::vector<RegressorTerm> listed(static_cast<std::size_t>(count));
  ExpandRegressorList(tokens.data(), n, listed.data());

  const bool add = OptionSwitch(kInstrumentsAdd);
  const bool drop = OptionSwitch(kInstrumentsDrop);
  // Refused before the current list is touched.
  if (add && drop) RaiseError(209, "ADD", "DROP");

  // A reference to the shared list itself. The new list is built in table while this one is still
  // being read, and it is replaced only at the end.
  std::vector<RegressorTerm>& current = InstrumentList();
  TermTable table;
  if (add) {
    // Existing instruments go in first and keep their order, with new ones following: {a, b} plus
    // {b, c} gives {a, b, c}.
    table.AddAbsent(current.data(), static_cast<std::int32_t>(current.size()));
    table.AddAbsent(listed.data(), count);
  } else if (drop) {
    TermTable dropped;
    dropped.AddAbsent(listed.data(), count);
    // Survivors keep their order, and a listed term that is not an instrument has no effect: {a,
    // b, c} less {b, x} gives {a, c}.
    for (const RegressorTerm& t : current)
      if (dropped.Find(t) < 0) table.FindOrAdd(t);
  } else {
    // With neither option the listed terms replace the old list, and repeats among them are
    // merged.
    table.AddAbsent(listed.data(), count);
  }
  current.assign(table.Terms(), table.Terms() + table.Count());

  const std::int32_t total = table.Count();
  if (OptionSwitch(kInstrumentsPrint)) {
    PrintOutput("\nList of Instrumental Variables - %ld Total", static_cast<long>(total));
    PrintLagList(current.data(), total);
    PrintOutput("\n");
  }
  // The count is taken after repeats are merged, so it can be smaller than the number of terms
  // listed.
  SetReservedScalar("%NINSTR", &total);
}
