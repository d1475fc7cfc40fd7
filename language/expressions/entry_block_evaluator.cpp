#include "language/expressions/entry_block_evaluator.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "core/app/eapplication.h"
#include "core/calendar/calendar_scheme.h"
#include "core/text/na_value.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/compiler/data_cells.h"
#include "language/expressions/entry_block_kernels.h"
#include "language/expressions/entry_block_steps.h"
#include "language/expressions/entry_recursion.h"
#include "language/expressions/entry_translations.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/opcode_table.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/scalar_rules.h"
#include "language/values/frml_value.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"
#include "numerics/kernels/sample_range.h"
#include "numerics/random/draws.h"
#include "numerics/random/rng.h"

namespace entryblock {

// The arguments a draw refuses with an error: such an entry runs the
// exact path, which raises it.
bool DrawRefuses(int code, const double* a) {
  const auto notPositive = [](double x) { return !(x > 0); };
  switch (code) {
    case BuiltinCode("%RANGAMMA"): case BuiltinCode("%RANCHISQR"): case BuiltinCode("%RANT"):
      return notPositive(a[0]);
    case BuiltinCode("%RANBETA"): case BuiltinCode("%RANLOGNORMAL"):
      return notPositive(a[0]) || notPositive(a[1]);
    default: return false;
  }
}

// The admitted entries from .. to of a block's values (values[0] is entry
// t0's), handed out in runs.
void HandOut(const EntryFormulaRun& run, std::int32_t t0, const double* values, std::int32_t from, std::int32_t to) {
  if (from > to) return;
  if (!run.mask || !run.mask->mask) {
    Evaluator().entry = to;
    run.putValues(from, values + (from - t0), to - from + 1);
    return;
  }
  std::int32_t i = from;
  while (i <= to) {
    if (!Admitted(run.mask, i)) {
      ++i;
      continue;
    }
    std::int32_t j = i;
    while (j <= to && Admitted(run.mask, j)) ++j;
    Evaluator().entry = j - 1;
    run.putValues(i, values + (i - t0), j - i);
    i = j;
  }
}

}  // namespace entryblock

namespace {

using blockkernel::kBlockEntries;
using blockkernel::Lane;
using entryblock::Admitted;
using entryblock::Instruction;
using entryblock::Step;

// Formulas nest at most this deep in the array path.
constexpr int kMaxInlinedFormulas = 8;
// Entries T + offset must stay far from the INTEGER limits, where the
// entry arithmetic would wrap.
constexpr std::int64_t kEntryLimit = std::int64_t{1} << 30;

// What a cell of the value stack holds while the code is followed.
// kIndexes: the entries T + value of the INTEGER series object, read as
// entry numbers of a series subscripted by them.
enum class Held : std::uint8_t { kObject, kEntry, kInteger, kReal, kTarget, kIndexes };
// Written whole by each push (the stack is not cleared beforehand).
struct Item {
  Held held;
  void* object;
  std::int32_t typeId;
  std::int64_t value;  // kEntry: offset from T; kInteger: the value
};

bool IsUnaryBuiltin(int code) {
  switch (code) {
    case BuiltinCode("SIN", 2): case BuiltinCode("COS", 2): case BuiltinCode("TAN", 2):
    case BuiltinCode("EXP"): case BuiltinCode("%ATAN"): case BuiltinCode("%COSH"):
    case BuiltinCode("%SINH"): case BuiltinCode("%TANH"): case BuiltinCode("LOG"):
    case BuiltinCode("SQRT"): case BuiltinCode("ABS"): case BuiltinCode("%ACOS"):
    case BuiltinCode("%ASIN"): case BuiltinCode("%COT"): case BuiltinCode("%SEC"):
    case BuiltinCode("%CSC"): case BuiltinCode("%SIGN"): case BuiltinCode("%PLUS", 2):
    case BuiltinCode("%MINUS", 2): case BuiltinCode("%FRAC"): case BuiltinCode("%OVCHECK"):
    case BuiltinCode("%CM"):
      return true;
    default: return false;
  }
}

bool IsDrawBuiltin(int code) {
  switch (code) {
    case BuiltinCode("%RAN"): case BuiltinCode("%UNIFORM"): case BuiltinCode("%RANFLIP"):
    case BuiltinCode("%RANGAMMA"): case BuiltinCode("%RANCHISQR"): case BuiltinCode("%RANBETA"):
    case BuiltinCode("%RANLOGNORMAL"): case BuiltinCode("%RANT"): case BuiltinCode("%RANTRUNCATE"):
      return true;
    default: return false;
  }
}

bool AllRealArguments(int code, int count) {
  const builtin::ArgumentList& list = builtin::ArgumentsOf(code);
  if (list.count != count) return false;
  for (int i = 0; i < count; ++i)
    if (list.types[i] != typeid_::kReal) return false;
  return true;
}

constexpr bool IsRealOperator(int code) {
  switch (code) {
    case op::kAddReal: case op::kSubReal: case op::kMulReal: case op::kDivReal: case op::kPowReal:
    case op::kEqReal: case op::kNeReal: case op::kGeReal: case op::kGtReal: case op::kLeReal:
    case op::kLtReal: case op::kAndReal: case op::kOrReal: case op::kXorReal:
      return true;
    default: return false;
  }
}

// The block kernels take exactly the operators the table marks binary.
constexpr bool RealOperatorsAsInTable() {
  for (const opcode_table::Row& row : opcode_table::kRows)
    if (IsRealOperator(row.code) != (row.entry == opcode_table::EntryBlock::binary)) return false;
  return true;
}
static_assert(RealOperatorsAsInTable(), "the opcode table's binary rows are the block kernels' operators");

bool StorageOverlaps(const SERIES* a, const SERIES* b) {
  if (!a->HasStorage() || !b->HasStorage()) return false;
  const char* a0 = a->Block();
  const char* a1 = a0 + (std::int64_t{a->storedLast} - a->storedFirst + 1) * a->elementWidth;
  const char* b0 = b->Block();
  const char* b1 = b0 + (std::int64_t{b->storedLast} - b->storedFirst + 1) * b->elementWidth;
  return a0 < b1 && b0 < a1;
}

// A vector of a run in progress, kept from run to run (a SET inside a loop
// would otherwise allocate it at every pass); runs nest only through the
// entry-by-entry path (a user function's SET), one vector a level.
template <class T>
class PooledVector {
 public:
  PooledVector() {
    if (depth_ == pool_.size()) pool_.emplace_back();
    vector_ = &pool_[depth_++];
    vector_->clear();
  }
  ~PooledVector() { --depth_; }
  PooledVector(const PooledVector&) = delete;
  PooledVector& operator=(const PooledVector&) = delete;
  std::vector<T>& operator*() { return *vector_; }

 private:
  static inline std::deque<std::vector<T>> pool_;
  static inline std::size_t depth_ = 0;
  std::vector<T>* vector_;
};

// The formula followed opcode by opcode into array steps; false as soon as
// one cannot be proven to give the entry-by-entry values. Every opcode has a
// case in Follow or a label from the opcode table.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
#pragma GCC diagnostic error "-Wswitch-enum"
class Translator {
 public:
  Translator(const SERIES* target, const std::int32_t* hiddenTarget)
      : steps(*stepStore_), target_(target), hiddenTarget_(hiddenTarget) {}

  bool Translate(const std::int32_t* words) {
    const std::int32_t* code = words + ExpressionBlock::kHeaderWords;
    if (*code == op::kFormula) return false;
    if (!Follow(code, 0, Evaluator().frame, 0)) return false;
    if (depth_ != 1 || stack_[0].held != Held::kReal) return false;
    result_ = 0;
    return true;
  }

 private:
  PooledVector<Instruction> stepStore_;

 public:
  std::vector<Instruction>& steps;
  int slots = 0;
  int result_ = 0;
  // The formula reads earlier entries of the series written.
  bool recursive = false;
  // It takes random draws.
  bool TakesDraws() const { return draws_ > 0; }
  bool ReadsTarget() const { return readsTarget_; }
  // What the translation read besides the words.
  entryblock::TranslationInputs inputs;

 private:
  Item& Top() { return stack_[depth_ - 1]; }
  // Cells are written in place: an item built aside and copied in costs a
  // stall at every opcode.
  void Push(Held held, void* object = nullptr, std::int32_t typeId = 0, std::int64_t value = 0) {
    // A deeper formula stays entry by entry (Follow stops at the next
    // opcode).
    if (depth_ == kMostDepth) {
      tooDeep_ = true;
      return;
    }
    Item& item = stack_[depth_++];
    item.held = held;
    item.object = object;
    item.typeId = typeId;
    item.value = value;
  }
  void Replace(Held held, std::int64_t value) {
    Item& item = Top();
    item.held = held;
    item.object = nullptr;
    item.typeId = 0;
    item.value = value;
  }
  Item& Left() { return stack_[depth_ - 2]; }
  int Depth() const { return depth_; }
  void Pop() { --depth_; }

  // The slot of the value at stack position index (slots follow the
  // stack, so an operator writes into its left operand's slot).
  int SlotAt(int index) {
    slots = std::max(slots, index + 1);
    return index;
  }
  Instruction& Emit(Step step, int dst) {
    Instruction& s = steps.emplace_back();
    s.step = step;
    s.dst = dst;
    return s;
  }
  void PushReal(Step step, Instruction** made) {
    Push(Held::kReal);
    *made = &Emit(step, SlotAt(Depth() - 1));
  }
  bool PushConstant(double v, bool typeless) {
    Instruction* s;
    PushReal(Step::kConstant, &s);
    s->constant = v;
    s->typeless = typeless;
    return true;
  }

  bool SeriesReadable(void* object, std::int32_t typeId, std::int32_t elementType = typeid_::kReal) {
    auto* s = static_cast<SERIES*>(object);
    if (!s || typeId == 0 || s->elementType != elementType || s->entryCallback || s->builtIn) return false;
    if (target_ && s != target_ && StorageOverlaps(s, target_)) return false;
    if (panelLagCheck && WorkspaceCalendar().panelKind == kPanelIndividuals) return false;
    inputs.ReadSeries(s);
    return true;
  }

  // A read of the series written, offset entries from T. At T itself it
  // gives the value before the run stores that entry, in blocks as entry by
  // entry; an earlier entry makes a recursion (the value the run stored
  // there). A later entry or a fixed one could be the value before or after
  // the run stores it: those stay entry by entry.
  bool TargetReadable(Held held, std::int64_t offset) {
    if (held != Held::kEntry || offset > 0) return false;
    if (offset < 0) recursive = true;
    readsTarget_ = true;
    return true;
  }

  // Follows code until its end opcode; entry is the offset of this code's
  // T from the run's T.
  bool Follow(const std::int32_t* pc, std::int64_t entry, std::int32_t* frame, int nesting) {
    const int base = Depth();
    for (;;) {
      if (tooDeep_) return false;
      const auto code = static_cast<std::uint32_t>(*pc++);
      if (code > static_cast<std::uint32_t>(op::kLastOpcode)) continue;
      const int c = static_cast<int>(code);
      // Every opcode below but the pushes reads the top cell.
      const bool pushes = c == op::kEnd || c == op::kPushReal || c == op::kPushInteger || c == op::kPushEntry ||
                          c == op::kPushVariable || c == op::kPushLocal || c == op::kPushParameter ||
                          c == op::kNothing || c == op::kFormulaRunning || c == op::kNoop23 ||
                          c == op::kNoop25 || c == op::kByAddress;
      if (!pushes && Depth() <= base) return false;
      switch (static_cast<opcode_table::Opcode>(c)) {
        case op::kEnd:
          if (Depth() != base + 1 || Top().held != Held::kReal) return false;
          if (nesting > 0) Emit(Step::kTyped, SlotAt(Depth() - 1));
          return true;
        case op::kNothing: case op::kFormulaRunning: case op::kNoop23: case op::kNoop25:
        case op::kByAddress:
          break;
        case op::kPushReal:
          PushConstant(LoadDouble(pc), false);
          pc += 2;
          break;
        case op::kPushInteger:
          Push(Held::kInteger, nullptr, 0, *pc++);
          break;
        case op::kPushEntry:
          Push(Held::kEntry, nullptr, 0, entry);
          break;
        case op::kPushVariable: {
          const bool hidden = pc - 1 == hiddenTarget_;
          void* object = LoadPointer(pc);
          pc += ExpressionBlock::kPointerWords;
          Push(hidden ? Held::kTarget : Held::kObject, object, *pc++);
          break;
        }
        case op::kPushLocal: {
          if (!frame) return false;
          inputs.usesFrame = true;
          const std::int32_t* cell = frame + *pc++;
          Push(Held::kObject, CellPointer(cell, cellword::kValue), *pc++);
          break;
        }
        case op::kPushParameter: {
          if (!frame) return false;
          // The arguments of a call change from call to call.
          inputs.keepable = false;
          const std::int32_t* cell = frame + *pc;
          pc += 2;
          Push(Held::kObject, CellPointer(cell, cellword::kValue), cell[cellword::kActualType]);
          break;
        }
        case op::kCheckExists:
          if (Top().held != Held::kObject || !Top().object) return false;
          ++pc;
          break;
        case op::kIntegerConstant:
          if (Top().held != Held::kInteger && Top().held != Held::kEntry) return false;
          break;
        case op::kLagEntry:
          if (Top().held != Held::kInteger) return false;
          Replace(Held::kEntry, entry - Top().value);
          if (Top().value > kEntryLimit || Top().value < -kEntryLimit) return false;
          break;
        case op::kNegInteger:
          if (Top().held != Held::kInteger) return false;
          Top().value = scalar::Negate(static_cast<std::int32_t>(Top().value));
          break;
        case op::kAddInteger: case op::kSubInteger: {
          if (Depth() - base < 2) return false;
          const Item l = Left(), r = Top();
          Pop();
          const bool add = c == op::kAddInteger;
          if (l.held == Held::kInteger && r.held == Held::kInteger) {
            const auto a = static_cast<std::int32_t>(l.value), b = static_cast<std::int32_t>(r.value);
            Top().value = add ? scalar::Add(a, b) : scalar::Sub(a, b);
          } else if (l.held == Held::kEntry && r.held == Held::kInteger) {
            Top().value = add ? l.value + r.value : l.value - r.value;
          } else if (add && l.held == Held::kInteger && r.held == Held::kEntry) {
            Replace(Held::kEntry, l.value + r.value);
          } else {
            return false;
          }
          if (Top().value > kEntryLimit || Top().value < -kEntryLimit) return false;
          break;
        }
        case op::kIntegerToReal: {
          const Held held = Top().held;
          const std::int64_t value = Top().value;
          Pop();
          if (held == Held::kInteger) {
            PushConstant(static_cast<double>(static_cast<std::int32_t>(value)), false);
          } else if (held == Held::kEntry) {
            Instruction* s;
            PushReal(Step::kRamp, &s);
            s->offset = value;
          } else {
            return false;
          }
          break;
        }
        case op::kFetchInteger: {
          // T itself, or an INTEGER variable, which nothing can store into
          // while the formula runs.
          const Item& o = Top();
          if (o.held != Held::kObject || o.typeId == 0 || !o.object) return false;
          if (o.object == &Evaluator().entry) {
            Replace(Held::kEntry, entry);
          } else if (*pc == op::kIntegerToReal) {
            // Taken as a REAL it is read when the run starts: a loop's
            // counter does not make the translation go stale.
            const void* address = o.object;
            Pop();
            ++pc;
            Instruction* s;
            PushReal(Step::kLoadInteger, &s);
            s->address = address;
          } else {
            std::int32_t v;
            std::memcpy(&v, o.object, sizeof v);
            inputs.ReadInteger(o.object, v);
            Replace(Held::kInteger, v);
          }
          break;
        }
        case op::kFetchReal: {
          if (Top().held != Held::kObject) return false;
          const std::int32_t typeId = Top().typeId;
          const void* object = Top().object;
          Pop();
          if (typeId == 0 || !object) {
            PushConstant(NAValue, true);
          } else {
            Instruction* s;
            PushReal(Step::kLoadScalar, &s);
            s->address = object;
          }
          break;
        }
        case op::kElementSeries: {
          if (Depth() - base < 2) return false;
          const Item& s = Left();
          const Held atHeld = Top().held;
          const std::int64_t atValue = Top().value;
          const void* atObject = Top().object;
          if (*pc == op::kFetchInteger) {
            // An INTEGER series at an entry: entry numbers for the
            // subscript of a series (other uses stay entry by entry).
            if (s.held != Held::kObject || atHeld != Held::kEntry ||
                !SeriesReadable(s.object, s.typeId, typeid_::kInteger))
              return false;
            void* index = s.object;
            Pop();
            Replace(Held::kIndexes, atValue);
            Top().object = index;
            ++pc;
            break;
          }
          if (*pc != op::kFetchReal) return false;
          if (s.held != Held::kObject || !SeriesReadable(s.object, s.typeId)) return false;
          if (s.object == target_ && !TargetReadable(atHeld, atValue)) return false;
          auto* series = static_cast<SERIES*>(s.object);
          Pop();
          Pop();
          ++pc;
          Instruction* made;
          if (atHeld == Held::kEntry) {
            PushReal(Step::kLoadSeries, &made);
          } else if (atHeld == Held::kInteger) {
            PushReal(Step::kLoadEntry, &made);
          } else if (atHeld == Held::kIndexes) {
            PushReal(Step::kGather, &made);
            made->index = static_cast<const SERIES*>(atObject);
          } else {
            return false;
          }
          made->series = series;
          made->offset = atValue;
          break;
        }
        case op::kElementFrml: {
          if (Depth() - base < 2 || nesting >= kMaxInlinedFormulas) return false;
          const Item f = Left(), at = Top();
          if (f.held != Held::kObject || f.typeId == 0 || at.held != Held::kEntry) return false;
          auto* formula = static_cast<FRML*>(f.object);
          if (!formula || !formula->HasCode()) return false;
          // A formula can be given new code under the same object.
          inputs.keepable = false;
          Pop();
          Pop();
          const std::int32_t* body = formula->Block().Code();
          if (*body == op::kFormula) return false;
          if (*body == op::kFormulaRunning) ++body;
          if (!Follow(body, at.value, formula->Frame() ? formula->Frame() : frame, nesting + 1)) return false;
          break;
        }
        case op::kNegReal: case op::kNotReal:
          if (Top().held != Held::kReal) return false;
          Emit(c == op::kNegReal ? Step::kNegate : Step::kNot, SlotAt(Depth() - 1));
          break;
        case op::kStoreReal: {
          if (Depth() - base != 2 || Left().held != Held::kTarget || Top().held != Held::kReal) return false;
          // The stored value, typed as the target: the value of the block.
          Instruction& s = Emit(Step::kTyped, SlotAt(Depth() - 2));
          s.args[0] = SlotAt(Depth() - 1);
          s.argc = 1;
          Pop();
          Top().held = Held::kReal;
          break;
        }
        ZOLT_NOT_OWN_BY_ENTRY_BLOCK
        default: {
          if (IsRealOperator(c)) {
            if (Depth() - base < 2 || Left().held != Held::kReal || Top().held != Held::kReal) return false;
            Instruction& s = Emit(Step::kBinary, SlotAt(Depth() - 2));
            s.opcode = c;
            s.args[0] = SlotAt(Depth() - 2);
            s.args[1] = SlotAt(Depth() - 1);
            Pop();
            break;
          }
          const bool unary = IsUnaryBuiltin(c);
          if (!unary && !IsDrawBuiltin(c)) return false;
          const int count = builtin::ArgumentsOf(c).count;
          // A draw assigned at once fills an array: not an entry's value.
          if (!AllRealArguments(c, count) || count < 1 || Depth() - base < count) return false;
          if (!unary && (++draws_ > 1 || *pc == op::kRealToMatrix)) return false;
          const int first = Depth() - count;
          for (int i = first; i < Depth(); ++i)
            if (stack_[i].held != Held::kReal) return false;
          Instruction& s = Emit(unary ? Step::kUnary : Step::kDraw, SlotAt(first));
          s.opcode = c;
          s.argc = count;
          for (int i = 0; i < count; ++i) s.args[i] = SlotAt(first + i);
          depth_ = first + 1;
          break;
        }
      }
    }
  }

  const SERIES* target_;
  const std::int32_t* hiddenTarget_;
  // The value stack as the code leaves it.
  static constexpr int kMostDepth = 64;
  Item stack_[kMostDepth];
  int depth_ = 0;
  bool tooDeep_ = false;
  int draws_ = 0;
  bool readsTarget_ = false;
};
#pragma GCC diagnostic pop

// The lanes of the runs in progress, kept from run to run (a SET inside a
// loop would otherwise allocate them at every pass). A run nests inside
// another only through the entry-by-entry path (a user function's SET).
class LaneStore {
 public:
  explicit LaneStore(int count) {
    if (static_cast<std::size_t>(depth_) == pool_.size()) pool_.push_back(std::make_unique<std::vector<Lane>>());
    lanes_ = pool_[static_cast<std::size_t>(depth_++)].get();
    if (lanes_->size() < static_cast<std::size_t>(count)) lanes_->resize(static_cast<std::size_t>(count));
  }
  ~LaneStore() { --depth_; }
  LaneStore(const LaneStore&) = delete;
  LaneStore& operator=(const LaneStore&) = delete;
  Lane& operator[](int i) { return (*lanes_)[static_cast<std::size_t>(i)]; }

 private:
  // Each depth's lanes stay where they are while deeper ones are added.
  static inline std::vector<std::unique_ptr<std::vector<Lane>>> pool_;
  static inline int depth_ = 0;
  std::vector<Lane>* lanes_;
};

// One block of entries through the steps; false when an entry needs the
// exact path (the block is then re-run entry by entry).
class BlockRunner {
 public:
  BlockRunner(const std::vector<Instruction>& steps, int slots, int result)
      : steps_(steps), lanes_(slots), result_(result) {}

  bool Run(std::int32_t t0, int n, const SampleRange* mask) {
    // No step adds lanes: their place holds for the whole run.
    Lane* const lanes = &lanes_[0];
    for (const Instruction& s : steps_) {
      Lane& d = lanes[s.dst];
      switch (s.step) {
        case Step::kConstant: d.SetScalar(s.constant, s.typeless); break;
        case Step::kLoadScalar: {
          double v;
          std::memcpy(&v, s.address, sizeof v);
          d.SetScalar(v, false);
          break;
        }
        case Step::kLoadInteger: {
          std::int32_t v;
          std::memcpy(&v, s.address, sizeof v);
          d.SetScalar(static_cast<double>(v), false);
          break;
        }
        case Step::kLoadEntry: {
          const SERIES* x = s.series;
          const std::int64_t e = s.offset;
          const bool in = x->HasStorage() && e >= x->storedFirst && e <= x->storedLast;
          d.SetScalar(in ? x->RealData()[e] : NAValue, !in);
          break;
        }
        case Step::kLoadSeries: LoadSeries(d, *s.series, t0 + s.offset, n); break;
        case Step::kGather: Gather(d, *s.series, *s.index, t0 + s.offset, n); break;
        case Step::kRamp: {
          d.UseBuffer();
          for (int i = 0; i < n; ++i) d.buffer[i] = static_cast<double>(static_cast<std::int32_t>(t0 + s.offset + i));
          d.typeless = false;
          break;
        }
        case Step::kBinary: blockkernel::Binary(s.opcode, lanes[s.args[0]], lanes[s.args[1]], d, n); break;
        case Step::kNegate: blockkernel::Negate(d, n); break;
        case Step::kNot: blockkernel::Not(d, n); break;
        case Step::kTyped:
          if (s.argc == 1 && s.args[0] != s.dst) d.CopyFrom(lanes[s.args[0]], n);
          d.typeless = false;
          break;
        case Step::kUnary:
          // A value without type takes another path through the built-in.
          if (d.typeless) return false;
          blockkernel::Unary(s.opcode, d, n);
          break;
        case Step::kDraw:
          if (!Draw(s, t0, n, mask)) return false;
          break;
      }
    }
    return true;
  }

  const double* Values(int n) {
    Lane& r = lanes_[result_];
    if (r.scalar) {
      for (int i = 0; i < n; ++i) r.buffer[i] = r.value;
      return r.buffer;
    }
    return r.data;
  }

 private:
  static void LoadSeries(Lane& d, const SERIES& x, std::int64_t e0, int n) {
    const std::int64_t e1 = e0 + n - 1;
    if (x.HasStorage() && e0 >= x.storedFirst && e1 <= x.storedLast) {
      d.data = x.RealData() + e0;
      d.scalar = false;
      d.typeless = false;
      return;
    }
    d.UseBuffer();
    bool outside = false;
    for (int i = 0; i < n; ++i) {
      const std::int64_t e = e0 + i;
      const bool in = x.HasStorage() && e >= x.storedFirst && e <= x.storedLast;
      d.buffer[i] = in ? x.RealData()[e] : NAValue;
      outside |= !in;
    }
    d.typeless = outside;
  }

  static void Gather(Lane& d, const SERIES& x, const SERIES& index, std::int64_t e0, int n) {
    d.UseBuffer();
    bool outside = false;
    if (x.HasStorage() && index.HasStorage() && e0 >= index.storedFirst && e0 + n - 1 <= index.storedLast) {
      const std::int32_t* at = reinterpret_cast<const std::int32_t*>(index.Block()) + (e0 - index.storedFirst);
      const double* values = x.RealData();
      const std::int32_t first = x.storedFirst;
      const auto span = static_cast<std::uint32_t>(x.storedLast - first);
      for (int i = 0; i < n; ++i) {
        const bool in = static_cast<std::uint32_t>(at[i]) - static_cast<std::uint32_t>(first) <= span;
        d.buffer[i] = in ? values[at[i]] : NAValue;
        outside |= !in;
      }
    } else {
      for (int i = 0; i < n; ++i) {
        bool typeless;
        d.buffer[i] = entryblock::Gathered(x, index, e0 + i, typeless);
        outside |= typeless;
      }
    }
    d.typeless = outside;
  }

  bool Draw(const Instruction& s, std::int32_t t0, int n, const SampleRange* mask) {
    for (int k = 0; k < s.argc; ++k)
      if (lanes_[s.args[k]].typeless) return false;
    double out[kBlockEntries];
    if (s.opcode == BuiltinCode("%RAN") && !(mask && mask->mask)) {
      // Each entry's %RAN is a draw call of its own: one pass gives the
      // same values in the same order.
      DrawNormalsEach(out, n);
      const Lane& scale = lanes_[s.args[0]];
      for (int i = 0; i < n; ++i) {
        const double c = scale.At(i);
        if (c != 1.0) out[i] *= c;
      }
      return StoreDraws(s, out, n);
    }
    ValueCell a[builtin::kMostArguments];
    double values[builtin::kMostArguments];
    for (int i = 0; i < n; ++i) {
      if (mask && mask->mask && !mask->Flag(t0 + i)) {
        out[i] = NAValue;
        continue;
      }
      for (int k = 0; k < s.argc; ++k) {
        values[k] = lanes_[s.args[k]].At(i);
        a[k].typeId = typeid_::kReal;
        a[k].value.real = values[k];
      }
      if (entryblock::DrawRefuses(s.opcode, values)) return false;
      builtin::CallScalarDraw(s.opcode, a);
      out[i] = a[0].value.real;
    }
    return StoreDraws(s, out, n);
  }

  bool StoreDraws(const Instruction& s, const double* out, int n) {
    Lane& d = lanes_[s.dst];
    d.UseBuffer();
    std::memcpy(d.buffer, out, sizeof(double) * static_cast<std::size_t>(n));
    d.typeless = false;
    return true;
  }

  const std::vector<Instruction>& steps_;
  LaneStore lanes_;
  int result_;
};

void RunEntryByEntry(const EntryFormulaRun& run, std::int32_t from, std::int32_t to) {
  for (std::int32_t t = from; t <= to; ++t)
    if (Admitted(run.mask, t)) run.evaluateEntry(t);
}

bool EntriesInLimits(std::int32_t first, std::int32_t last) {
  return first >= -kEntryLimit && last <= kEntryLimit;
}

}  // namespace

EntryFormulaPath EntryFormulaPathOf(const std::int32_t* words, const SERIES* target, const std::int32_t* hiddenTarget) {
  Translator program(target, hiddenTarget);
  if (!program.Translate(words)) return EntryFormulaPath::kEntries;
  return program.recursive ? EntryFormulaPath::kRecursion : EntryFormulaPath::kBlocks;
}

bool EntryFormulaRunsByBlocks(const std::int32_t* words, const SERIES* target, const std::int32_t* hiddenTarget) {
  return EntryFormulaPathOf(words, target, hiddenTarget) == EntryFormulaPath::kBlocks;
}

bool EntryFormulaRunsAsChain(const std::int32_t* words, const SERIES* target) {
  Translator program(target, nullptr);
  return program.Translate(words) && !program.recursive && !program.TakesDraws() &&
         entryblock::ChainOf(program.steps, program.slots, program.result_).usable;
}

bool EntryFormulaFillsInOrder(const std::int32_t* words, const SERIES* target) {
  Translator program(target, nullptr);
  return program.Translate(words) && !program.recursive && !program.ReadsTarget();
}

namespace {

// The blocks from .. to through the general steps (yielding at each when
// given the application), entry by entry where a block cannot be.
void RunBlocks(const EntryFormulaRun& run, const entryblock::Translation& program,
               const std::vector<Instruction>& steps, std::int64_t from, std::int64_t to, EApplication* app,
               EThread* self) {
  BlockRunner runner(steps, program.slots, program.result);
  for (std::int64_t b = from; b <= to; b += kBlockEntries) {
    const auto t0 = static_cast<std::int32_t>(b);
    const int n = static_cast<int>(std::min<std::int64_t>(kBlockEntries, to - b + 1));
    const auto t1 = static_cast<std::int32_t>(t0 + n - 1);
    // What a break or an error report names: the block's first entry.
    Evaluator().entry = t0;
    if (app) app->YieldWord(self);
    // Only draws move the generator: what the exact path must start from.
    RngState generator{};
    double kernel = 0;
    if (program.draws) {
      generator = rngState;
      kernel = DrawLogKernel;
    }
    if (!runner.Run(t0, n, run.mask)) {
      if (program.draws) {
        rngState = generator;
        DrawLogKernel = kernel;
      }
      RunEntryByEntry(run, t0, t1);
      continue;
    }
    entryblock::HandOut(run, t0, runner.Values(n), t0, t1);
  }
}

// The run through a translation of its formula.
void RunTranslated(const EntryFormulaRun& run, const entryblock::Translation& program,
                   const std::vector<Instruction>& steps) {
  // A read of the series written needs all of the range stored: entry by
  // entry no store may grow the series under a later read.
  if (run.target && program.readsTarget &&
      (!run.target->HasStorage() || run.first < run.target->storedFirst || run.last > run.target->storedLast)) {
    RunEntryByEntry(run, run.first, run.last);
    return;
  }
  if (program.recursive) {
    RunEntryRecursion(run, steps, program.slots, program.result, program.draws);
    return;
  }
  EApplication* const app = EApplication::Instance();
  // The thread's record stays while the thread runs.
  EThread* const self = app ? CurrentThreadRecord() : nullptr;
  if (program.chain.usable) {
    double chained[kBlockEntries];
    for (std::int64_t b = run.first; b <= run.last; b += kBlockEntries) {
      const auto t0 = static_cast<std::int32_t>(b);
      const int n = static_cast<int>(std::min<std::int64_t>(kBlockEntries, std::int64_t{run.last} - b + 1));
      // What a break or an error report names: the block's first entry.
      Evaluator().entry = t0;
      if (app) app->YieldWord(self);
      const double* values = entryblock::RunChain(program.chain, steps, t0, n, chained);
      // A block the chain cannot take goes through the general steps.
      if (!values) {
        RunBlocks(run, program, steps, t0, std::min<std::int64_t>(b + kBlockEntries - 1, run.last), nullptr, nullptr);
        continue;
      }
      entryblock::HandOut(run, t0, values, t0, t0 + n - 1);
    }
    return;
  }
  RunBlocks(run, program, steps, run.first, run.last, app, self);
}

// The run with a translation made now, kept for later runs when it can be.
void TranslateAndRun(const EntryFormulaRun& run) {
  Translator made(run.target, run.hiddenTarget);
  if (!made.Translate(run.words)) {
    RunEntryByEntry(run, run.first, run.last);
    return;
  }
  entryblock::Translation own;
  own.slots = made.slots;
  own.result = made.result_;
  own.recursive = made.recursive;
  own.draws = made.TakesDraws();
  own.readsTarget = made.ReadsTarget();
  if (!own.recursive && !own.draws) own.chain = entryblock::ChainOf(made.steps, made.slots, made.result_);
  if (const entryblock::Translation* kept =
          entryblock::KeepTranslation(run.words, run.target, run.hiddenTarget, made.inputs, own, made.steps,
                                       run.translation)) {
    const entryblock::TranslationInUse use(kept);
    RunTranslated(run, *kept, kept->steps);
  } else {
    RunTranslated(run, own, made.steps);
  }
}

}  // namespace

void EvaluateEntryFormula(const EntryFormulaRun& run) {
  if (run.last < run.first) return;
  // Short ranges gain nothing from the analysis.
  if (std::int64_t{run.last} - run.first < 8 || !EntriesInLimits(run.first, run.last)) {
    RunEntryByEntry(run, run.first, run.last);
    return;
  }
  if (const entryblock::Translation* kept = entryblock::FindTranslation(run.words, run.target, run.hiddenTarget, run.translation)) {
    const entryblock::TranslationInUse use(kept);
    RunTranslated(run, *kept, kept->steps);
    return;
  }
  TranslateAndRun(run);
}
