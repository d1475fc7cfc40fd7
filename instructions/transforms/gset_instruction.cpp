// GSET: a series of any element type (arrays, texts, equations ...)
// computed entry by entry, its formula compiled for the element type.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/messages/error_cleanup.h"
#include "core/messages/errors.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/transforms/transform_instructions.h"
#include "language/expressions/entry_block_evaluator.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/field_values.h"
#include "language/expressions/type_conversion.h"
#include "language/interpreter/compiled_rest.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

namespace {

#define GSET_OPTIONS(X) \
  X(kOptSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kOptStart, "STA", typeid_::kFormulaAny, 0) \
  X(kOptPanel, "PAN", kSwitchOption, 1)
ZOLT_OPTION_ENUM(GsetOption, GSET_OPTIONS);

SERIES* TargetSeries() {
  if (Interpreter().parameterCount < 1 || Parameter(1).type == 0) RaiseError(403, "GSET", "series");
  const ParameterRecord& record = Parameter(1);
  const int type = EvaluateFieldText(record.type, record.value.pointer);
  auto* s = static_cast<SERIES*>(EvaluationResult().value.object);
  if (type <= 0 || TypeKind(type) != typekind::kSeries || !s) RaiseError(403, "GSET", "series");
  return s;
}

// The target may not grow (and move its storage) while an evaluation is
// about to store into one of its entries: growing it then raises 1548.
struct PinnedSeries {
  SERIES* series;
  explicit PinnedSeries(SERIES* s) : series(s) { s->Pin(); }
  ~PinnedSeries() { series->Unpin(); }
};

// The formula after "=", compiled for the element type of the target.
void CompileFormula(int elementType, std::vector<std::int32_t>& words) {
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(GetFormulaType(elementType), kModeHiddenTarget, Interpreter().currentSource);
  words = compiler.Words();
}

}  // namespace

// Inside a compiled block the target's type is the one its compiled
// parameter gives.
void CompileGSET(std::vector<std::int32_t>& words) {
  const int seriesType = Interpreter().parameterCount >= 1 ? -Parameter(1).type : 0;
  if (seriesType <= 0 || TypeKind(seriesType) != typekind::kSeries) RaiseError(403, "GSET", "series");
  CompileFormula(CurrentTypeTable().Key(seriesType).sub, words);
}

constexpr InstructionDeclaration kGsetDeclaration{
    kCodeGset,
    "GSET",
    {typeid_::kSeriesAnyValue, typeid_::kEntryRange, typeid_::kEqualsSign, typeid_::kRestOfStatement},
    ZOLT_OPTION_ROWS(GSET_OPTIONS),
    {}};

void ExecuteGSET() {
  SERIES* target = TargetSeries();
  EntryRange range = RangeFromParameters(2);
  std::vector<std::int32_t> local;
  const std::int32_t* formula = CompiledRestWords();
  if (!formula) {
    CompileFormula(target->elementType, local);
    formula = local.data();
  }
  std::int32_t* words = CopyBlockToTemporary(formula);
  PrepareBlockForEntries(words);
  std::int32_t* destination = HiddenTargetSlot(words);
  const ExpressionBlock block{words};

  range.ApplySmplDefaults();
  range.SetSmplMask(Interpreter().optionValues[kOptSmpl]);
  target->PrepareForWrite({range.first, range.last});

  const EntryLoop loop;
  Evaluator().entry = range.first;
  EvaluateOptionOnce(kOptStart);
  const PinnedSeries pinned(target);
  const PanelLagScope panel(OptionSwitch(kOptPanel));
  EntryFormulaRun run;
  run.words = words;
  run.first = range.first;
  run.last = range.last;
  run.mask = &range;
  run.target = target;
  const auto evaluateEntry = [&](std::int32_t t) {
    Evaluator().entry = t;
    StorePointer(destination, target->EntryAddress(t));
    int type = 0;
    EvaluateExpression(type, block);
  };
  run.evaluateEntry = evaluateEntry;
  if (target->elementType != typeid_::kReal) {
    for (std::int32_t t = range.first; t <= range.last; ++t)
      if (!range.mask || range.Flag(t)) run.evaluateEntry(t);
    return;
  }
  // A REAL series: what the block stores is its value.
  run.hiddenTarget = destination - 1;
  const auto putValues = [&](std::int32_t t, const double* v, std::int32_t n) {
    const std::int32_t end = t + n - 1;
    if (!target->HasStorage() || t < target->storedFirst || end > target->storedLast) {
      // Outside the storage the store itself reports the entry.
      for (std::int32_t e = t; e <= end; ++e) evaluateEntry(e);
      return;
    }
    // The values may be the target's own entries (GSET y = y).
    std::memmove(target->RealData() + t, v, sizeof(double) * static_cast<std::size_t>(n));
  };
  run.putValues = putValues;
  EvaluateEntryFormula(run);
}
