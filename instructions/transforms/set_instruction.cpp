// SET and CSET: a REAL or COMPLEX series computed entry by entry from a
// formula of the entry T.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/memory/ememory.h"
#include "core/messages/error_cleanup.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/series_fields.h"
#include "instructions/transforms/transform_instructions.h"
#include "language/expressions/entry_block_evaluator.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/entry_translations.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/smpl_state.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/statements/word_memo.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "numerics/complex/complex.h"

namespace {

// SET and CSET differ only in the type of FIRST's value.
#define SERIES_SET_OPTIONS(X, firstType) \
  X(kSetScratch, "SCR", kSwitchOption, 0) \
  X(kSetFirst, "FIR", firstType, 0) \
  X(kSetSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kSetStart, "STA", typeid_::kFormulaAny, 0) \
  X(kSetPanel, "PAN", kSwitchOption, 1)
#define SET_OPTIONS(X) SERIES_SET_OPTIONS(X, 45)
#define CSET_OPTIONS(X) SERIES_SET_OPTIONS(X, 409)
ZOLT_OPTION_ENUM(SetOption, SET_OPTIONS);

// What differs between SET and CSET.
struct EntryKind {
  const char* name;
  const char* usage;
  int seriesType;
};
constexpr EntryKind kSet{"SET", "SET series start end = expression(T)", typeid_::kSeriesReal};
constexpr EntryKind kCset{"CSET", "CSET series start end = expression(T)", typeid_::kSeriesComplex};

// The series parameter 1 names as a series of the kind, or null.
SERIES* SeriesOfKind(const EntryKind& kind, int type, void* object) {
  return type == kind.seriesType ? static_cast<SERIES*>(object) : nullptr;
}

// The target series of parameter 1; 403 when there is none to write.
// `fixed`: the series the word's code names, when it names one.
SERIES* TargetSeries(const EntryKind& kind, SERIES* fixed = nullptr) {
  SERIES* series = fixed;
  if (!series) {
    if (Interpreter().parameterCount < 1) RaiseError(403, kind.name, "series");
    const ParameterRecord& record = Parameter(1);
    if (record.type == 0) RaiseError(403, kind.name, "series");
    const int type = EvaluateSeriesField(record.type, record.value.pointer);
    series = SeriesOfKind(kind, type, EvaluationResult().value.object);
    if (!series) RaiseError(403, kind.name, "series");
  }
  // An INTEGER such as I or T names a series by its number: 0 is the
  // constant, whose one value is shared and read-only.
  if (series->IsConstantSeries()) RaiseError(507, kind.name, ParameterText(1));
  return series;
}

// The value of one run of the block at entry t: REAL with NA when the run
// ends with no value; COMPLEX as the result cell holds it.
template <class V>
V ValueAt(const ExpressionBlock& block, std::int32_t t) {
  Evaluator().entry = t;
  int type = 0;
  const int result = EvaluateExpression(type, block);
  const ValueCell& cell = EvaluationResult();
  if constexpr (std::is_same_v<V, double>) {
    return result == 0 ? NAValue : cell.value.real;
  } else {
    return Complex{cell.value.complex[0], cell.value.complex[1]};
  }
}

// Writes entry t of the series. The address is taken afresh each time: an
// evaluation may have grown the series and moved its storage.
template <class V>
void StoreEntry(SERIES* s, std::int32_t t, const V& v) {
  if (!s->HasStorage() || t < s->storedFirst || t > s->storedLast) s->PrepareForWrite({t, t});
  std::memcpy(s->EntryAddress(t), &v, sizeof v);
}

// Zeroed temporary values over first..last, indexed by entry.
template <class V>
V* ScratchOverRange(std::int32_t first, std::int32_t last) {
  const auto count = static_cast<std::size_t>(std::int64_t{last} - first + 1);
  auto* block = static_cast<V*>(MemAllocTemp(count, sizeof(V)));
  std::memset(static_cast<void*>(block), 0, count * sizeof(V));
  return block - first;
}

// Below this many entries setting NA first costs next to nothing.
constexpr std::int32_t kLeaveUnsetFrom = 4096;

// New REAL storage that the run fills whole, left unset rather than set NA
// first (which would touch every page twice). The entries before the range
// are set NA at once; those a run that stops on an error did not reach,
// when it stops. Entries are written in order, so what lies before `next_`
// holds its value.
class UnsetTargetStorage {
 public:
  UnsetTargetStorage(SERIES* target, const EntryRange& range, bool mayLeaveUnset) : target_(target) {
    if (!mayLeaveUnset || std::int64_t{range.last} - range.first + 1 < kLeaveUnsetFrom) {
      target->PrepareForWrite({range.first, range.last});
      return;
    }
    target->PrepareForFill({range.first, range.last}, active_);
    if (!active_) return;
    target->FillMissing({target->storedFirst, range.first - 1});
    next_ = range.first;
  }
  ~UnsetTargetStorage() { Settle(); }
  UnsetTargetStorage(const UnsetTargetStorage&) = delete;
  UnsetTargetStorage& operator=(const UnsetTargetStorage&) = delete;
  // Entries up to `last` hold their values.
  void Wrote(std::int32_t last) {
    if (active_) next_ = last + 1;
  }
  // The entries not written yet NA, and no more tracking.
  void Settle() {
    if (!active_) return;
    active_ = false;
    target_->FillMissing({next_, target_->storedLast});
  }
  bool Active() const { return active_; }

 private:
  SERIES* target_;
  bool active_ = false;
  std::int32_t next_ = 0;
};

// The option's record as the field gave it. An evaluation may run
// instructions of its own, which leave the records as they found them.
const OptionValue& SetOptionAt(int index) { return Interpreter().optionValues[index]; }

// A switch written as a constant, or left to its default, is read in
// place; one given by an expression is evaluated.
bool SetSwitch(int index) {
  const OptionValue& o = SetOptionAt(index);
  return o.type >= 0 ? o.value != 0 : OptionSwitch(index);
}

// What a pass of a SET word found, for the word's later passes, which come
// with the same records: its range is left to the SMPL, no option is
// given, and its formula is compiled in the word.
struct SetPlan {
  const std::int32_t* words;  // the formula's block, compiled in the word
  SERIES* target;             // the series its code names; null: read at each pass
  bool panel;                 // PANEL's default
  entryblock::TranslationKey translation;
};

// Whether this word's records fix what a plan holds.
bool PlanFits() {
  const InterpreterState& state = Interpreter();
  if (state.parameterCount < 4 || Parameter(2).type != 0 || Parameter(3).type != 0) return false;
  for (int i = 0; i < state.optionCount; ++i)
    if (state.optionValues[i].given) return false;
  return CompiledFieldBlock(Parameter(4).type, Parameter(4).value.pointer) != nullptr;
}

// The series of the kind the word's code names as its target, or null.
SERIES* FixedTarget(const EntryKind& kind) {
  int type = 0;
  void* object = FixedSeriesField(Parameter(1).type, Parameter(1).value.pointer, type);
  return object ? SeriesOfKind(kind, type, object) : nullptr;
}

// memo: the word's, null outside compiled code; plan: the one it holds.
template <class V>
void SetEntries(const EntryKind& kind, EntryRange& range, WordMemo* memo = nullptr, const SetPlan* plan = nullptr) {
  // Looked at before anything is evaluated.
  const bool makesPlan = memo && !plan && PlanFits();
  const unsigned turn = memo ? memo->Turn() : 0;
  SERIES* const fixedTarget = makesPlan ? FixedTarget(kind) : nullptr;
  // Without an option there is no SMP formula: the mask is SMPL's.
  if (!plan || Smpl().exclusions) range.SetSmplMask(SetOptionAt(kSetSmpl));
  SERIES* target = TargetSeries(kind, plan ? plan->target : nullptr);
  // Only a plain run fills the range whole in order: no mask, no scratch
  // copy, and no FIRST or START formula run before it (they could read the
  // target before any entry is stored).
  const bool scratchCopy = !plan && SetSwitch(kSetScratch);
  const bool plain = std::is_same_v<V, double> && !range.mask && !scratchCopy &&
                     (plan || (!SetOptionAt(kSetFirst).given && !SetOptionAt(kSetStart).given));
  UnsetTargetStorage storage(target, range, plain);
  V* scratch = scratchCopy ? ScratchOverRange<V>(range.first, range.last) : nullptr;
  auto put = [&](std::int32_t t, const V& v) {
    if (scratch) {
      scratch[t] = v;
      return;
    }
    StoreEntry(target, t, v);
    storage.Wrote(t);
  };

  {
    EntryLoop loop;
    Evaluator().entry = range.first;
    if (!plan && SetOptionAt(kSetStart).given) EvaluateOptionOnce(kSetStart);
    const bool panelLags = plan ? plan->panel : SetSwitch(kSetPanel);
    const PanelLagScope panel(panelLags);
    std::int32_t from = range.first;
    if (std::int32_t* firstWords = !plan && SetOptionAt(kSetFirst).given ? CompileOption(kSetFirst) : nullptr) {
      PrepareBlockForEntries(firstWords);
      put(range.first, ValueAt<V>(ExpressionBlock{firstWords}, range.first));
      from = range.first + 1;
    }
    const int count = Interpreter().parameterCount;
    // A plan's words are read without the records (just copied in, they
    // are slow to read back at once).
    std::int32_t* words = plan          ? BlockPreparedForEntries(plan->words)
                          : count >= 4 ? FieldBlockForEntries(Parameter(4).type, Parameter(4).value.pointer)
                                       : nullptr;
    if (!words) {
      // Not an error of an entry: the report of the entry is dropped first.
      PopErrorCleanup();
      RaiseError(303, kind.usage);
    }
    // A formula that reads the target needs its other entries NA.
    if (storage.Active() && !EntryFormulaFillsInOrder(words, target)) storage.Settle();
    const ExpressionBlock block{words};
    if constexpr (std::is_same_v<V, double>) {
      EntryFormulaRun run;
      run.words = words;
      run.first = from;
      run.last = range.last;
      run.mask = &range;
      // With a scratch array the target keeps its old values to the end.
      run.target = scratch ? nullptr : target;
      const auto putValues = [&](std::int32_t t, const double* v, std::int32_t n) {
        if (scratch) {
          std::memcpy(scratch + t, v, sizeof(double) * static_cast<std::size_t>(n));
          return;
        }
        const std::int32_t end = t + n - 1;
        if (!target->HasStorage() || t < target->storedFirst || end > target->storedLast)
          target->PrepareForWrite({t, end});
        // The values may be the target's own entries (SET y = y).
        std::memmove(target->RealData() + t, v, sizeof(double) * static_cast<std::size_t>(n));
        storage.Wrote(end);
      };
      const auto evaluateEntry = [&](std::int32_t t) { put(t, ValueAt<V>(block, t)); };
      run.putValues = putValues;
      run.evaluateEntry = evaluateEntry;
      // The words of a planned word are its own and unchanged: the
      // translation its last pass found is theirs while it is kept.
      SetPlan made{words, plan ? plan->target : fixedTarget, panelLags,
                   plan ? plan->translation : entryblock::TranslationKey{}};
      run.translation = &made.translation;
      EvaluateEntryFormula(run);
      if (makesPlan || (plan && made.translation != plan->translation)) memo->Keep(kCodeSet, made, turn);
    } else {
      for (std::int32_t t = from; t <= range.last; ++t) {
        if (range.mask && !range.Flag(t)) continue;
        put(t, ValueAt<V>(block, t));
      }
    }
  }

  if (scratch) {
    for (std::int32_t t = range.first; t <= range.last; ++t)
      if (!range.mask || range.Flag(t)) StoreEntry(target, t, scratch[t]);
  }
}

}  // namespace

constexpr InstructionDeclaration kSetDeclaration{
    kCodeSet,
    "SET",
    {typeid_::kSeriesRealByAddress, typeid_::kEntryRange, typeid_::kEqualsSign, typeid_::kFormulaReal},
    ZOLT_OPTION_ROWS(SET_OPTIONS),
    {}};

void ExecuteSET() {
  // Taken first: an evaluation in this pass may run other words.
  WordMemo* const memo = Interpreter().wordMemo;
  const SetPlan* const plan = memo ? memo->Find<SetPlan>(kCodeSet) : nullptr;
  // A planned word's range is SMPL's.
  EntryRange range = plan ? EntryRange{{kEntryNotGiven, kEntryNotGiven}} : RangeFromParameters(2);
  range.ApplySmplDefaults();
  SetEntries<double>(kSet, range, memo, plan);
}

constexpr InstructionDeclaration kCsetDeclaration{
    kCodeCset,
    "CSET",
    {typeid_::kSeriesComplexByAddress, typeid_::kEntryRange, typeid_::kEqualsSign, typeid_::kFormulaComplex},
    ZOLT_OPTION_ROWS(CSET_OPTIONS),
    {}};

void ExecuteCSET() {
  // Frequency-domain series run over 1 .. the frequency length whatever
  // the SMPL is.
  EntryRange range = RangeFromParameters(2);
  if (range.first == kEntryNotGiven) range.first = 1;
  if (range.last == kEntryNotGiven) range.last = FrequencyLength();
  range.defaultsPending = 0;
  SetEntries<Complex>(kCset, range);
}
