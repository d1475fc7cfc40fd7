#include "language/executor/executor.h"

#include <cstdint>
#include <vector>

#include "core/app/eapplication.h"
#include "core/memory/ememory.h"
#include "core/memory/ethread.h"
#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/format.h"
#include "language/compiler/code_words.h"
#include "language/compiler/unit_layout.h"
#include "language/executor/compiled_source.h"
#include "language/executor/loop_records.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/scalar_program.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/debugging.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/declare_instructions.h"
#include "language/statements/instruction_def.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/range_field_messages.h"
#include "language/values/symbol_context.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"

namespace {

constexpr int kRestOfStatementForm = 19;

// The instruction's handler reads its own parameter field. Asked at every
// pass of a loop, answered from the table once for each code.
bool ReadsRestOfStatement(int code) {
  static std::vector<std::int8_t> answers(static_cast<std::size_t>(kMaxInstructionCode) + 1, -1);
  std::int8_t& answer = answers[static_cast<std::size_t>(code)];
  if (answer < 0) {
    answer = 0;
    const InstructionDef& def = InstructionTable()[code - 1];
    const std::int32_t* types = ParameterTypeTable() + def.firstParam;
    for (int i = 0; i < def.paramCount; ++i)
      if (ReferenceForm(types[i]) == kRestOfStatementForm) answer = 1;
  }
  return answer == 1;
}

// The last result is a valid number equal to zero (NA is not).
bool IsZeroResult(const ValueCell& result) {
  if (result.typeId == typeid_::kInteger) return result.value.integer == 0;
  return result.value.real == 0.0;
}

// Temporary memory made by the words: one level, rewound before each word
// and dropped when the executor returns.
class WordLevel {
 public:
  WordLevel() {
    MemPushTemp();
    level_ = MemCurrentTempLevel();
  }
  ~WordLevel() { MemPopTempTo(level_ - 1); }
  int Level() const { return level_; }

 private:
  int level_ = 0;
};

// An instruction word: its options and parameters, then its handler. A
// handler that reads its own field runs the words compiled for it, or
// reads the statement text kept for it.
std::int32_t RunInstruction(ECompiledSource& unit, std::int32_t pc, int code) {
  InterpreterState& state = Interpreter();
  const int savedCount = state.parameterCount;
  state.currentInstructionIndex = code - 1;
  state.currentInstructionCode = code;
  NoteRangeHeldSeries(false);
  const std::int32_t* p = unit.code.data() + unit.decodedFields.Fill(unit.code, pc);
  // The memo is this word's handler's alone, however it ends.
  const struct MemoScope {
    ~MemoScope() { Interpreter().wordMemo = nullptr; }
  } memoScope;
  state.currentInstructionIndex = code - 1;
  state.currentInstructionCode = code;
  if (!ReadsRestOfStatement(code)) {
    unit.pointer = static_cast<std::int32_t>(p - unit.code.data());
    Dispatch();
  } else if (RestCompilerOf(code)) {
    // [length][the words compiled with the statement]
    const std::int32_t* words = p + 1;
    unit.pointer = static_cast<std::int32_t>(words + *p - unit.code.data());
    const CompiledRestScope scope(words);
    Dispatch();
  } else {
    StringSource text(ReadRestText(p) + "\n");
    unit.pointer = static_cast<std::int32_t>(p - unit.code.data());
    TextSource* saved = state.currentSource;
    state.currentSource = &text;
    try {
      Dispatch();
    } catch (...) {
      state.currentSource = saved;
      throw;
    }
    // A handler that pushed a source of its own has made that current.
    if (state.currentSource == &text) state.currentSource = saved;
  }
  state.parameterCount = savedCount;
  return unit.pointer;
}


// What the executor's loop looks at between words, for the passes of a
// loop run at once.
struct WordContext {
  EApplication* app;
  ECompiledSource& unit;
  ECompiledSource* call;
  const SymbolContext& symbols;
  const DebugSwitches& debugging;
  InterpreterRunState& run;
  int level;
};

// The jump back to a DO loop's step is taken at once, with the step, when
// nothing the words between would look at has changed.
[[gnu::always_inline]] inline bool StepTakenAtOnce(const DebugSwitches& debugging, const SymbolContext& symbols,
                                                   InterpreterRunState& run, const ECompiledSource* call) {
  return !debugging.executionTiming && symbols.mode == interpmode::kExecuting &&
         run.interactiveWaitCount.load() == 0 && !(call && SourceStack()->top != call);
}
[[gnu::always_inline]] inline bool StepTakenAtOnce(const WordContext& w) {
  return StepTakenAtOnce(w.debugging, w.symbols, w.run, w.call);
}

// The passes of a DO loop whose body is the one expression word at word,
// after its first: each as the executor's loop would run it (a yield, the
// rewind of temporary memory, the word, the jump back and the step), with
// the decoded block where there is one. Returns the position the executor
// goes on from; yielded is set when the word there has yielded already.
// Not inlined: the executor's loop keeps its registers for its own words.
[[gnu::noinline]] std::int32_t RunOneWordPasses(const WordContext& w, std::int32_t word,
                                                const ScalarProgram* program, bool& yielded) {
  std::int32_t* const code = w.unit.code.data();
  const ExpressionBlock block{code + word + 1};
  const std::int32_t after = word + 1 + block.TotalLength();
  // The thread's record stays while the thread runs.
  EThread* const self = CurrentThreadRecord();
  // The temporary level holds nothing made since its last rewind: a
  // decoded run allocates nothing.
  bool rewound = false;
  for (;;) {
    w.unit.pointer = word;
    if (w.run.interactiveWaitCount.load() > 0) return word;
    if (w.app) w.app->YieldWord(self);
    if (!StepTakenAtOnce(w)) {
      yielded = true;
      return word;
    }
    if (!rewound) self->memory.RewindTo(w.level);
    rewound = true;
    w.unit.statementPosition = word;
    // A decoded run changes nothing the step's checks look at.
    if (!program || !program->Run()) {
      rewound = false;
      int type = 0;
      EvaluateExpressionYielded(type, block);
      if (!StepTakenAtOnce(w)) return after;
    }
    const std::int32_t pc = DoLoopStep(code, code[after + 1]);
    if (pc != word) return pc;
  }
}
}  // namespace

void ExecuteCompiledCode(int returnAtEnd) {
  InterpreterRunState& run = RunState();
  if (run.interactiveWaitCount.load() > 0) return;
  const WordLevel level;
  EApplication* app = EApplication::Instance();
  // The top entry changes only through an instruction, a menu's choice or
  // the end of a unit: it is looked up again after those.
  ECompiledSource* unit = nullptr;
  // A call runs to its end: a source its statements push (SOURCE) is read
  // here, before the call's next statement.
  ECompiledSource* const call = returnAtEnd ? CurrentCompiledSource() : nullptr;
  const SymbolContext& symbols = Symbols();
  const DebugSwitches& debugging = Debugging();
  // The thread's record stays while the thread runs.
  EThread* const self = CurrentThreadRecord();
  bool yielded = false;
  for (;;) {
    // One yield per word: a break request becomes an error here.
    if (app && !yielded) app->YieldWord(self);
    yielded = false;
    if (call && SourceStack()->top != call && CurrentUnitEntry()) {
      RunSourcesAbove(call);
      unit = nullptr;
    }
    if (symbols.mode != interpmode::kExecuting) return;
    if (!unit && !(unit = CurrentCompiledSource())) return;
    self->memory.RewindTo(level.Level());
    std::int32_t* code = unit->code.data();
    std::int32_t pc = unit->pointer;
    unit->statementPosition = pc;
    if (debugging.executionTiming) PrintOutput("%8ld: %ld\n", pc, SecondsOfExecutionTiming());
    const std::int32_t w = code[pc++];
    if (w >= codeword::kFirstInstruction && w <= kMaxInstructionCode) {
      unit->pointer = pc;
      RunInstruction(*unit, pc, w);
      // The unit is looked up again only when the instruction changed the
      // top entry.
      if (const EExecute* stack = SourceStack(); !stack || stack->top != unit) unit = nullptr;
    } else {
      switch (w) {
        case codeword::kExpression: {
          const std::int32_t word = pc - 1;
          const ExpressionBlock block{code + pc};
          pc += block.TotalLength();
          // The last statement of a DO loop's body runs at every pass: its
          // block is decoded once where it is plain scalar work.
          const bool endsBody = code[pc] == codeword::kJump && code[code[pc + 1]] == codeword::kDoStep;
          const ScalarProgram* program = endsBody ? unit->decodedWords.At(word, block) : nullptr;
          if (!program || !program->Run()) {
            int type = 0;
            // This word has yielded already.
            EvaluateExpressionYielded(type, block);
          }
          // Its jump back and the step are taken at once.
          if (!endsBody) break;
          if (StepTakenAtOnce(debugging, symbols, run, call)) {
            pc = DoLoopStep(code, code[pc + 1]);
            // A body of this one word: its next passes run together.
            if (pc == word)
              pc = RunOneWordPasses({app, *unit, call, symbols, debugging, run, level.Level()}, word, program, yielded);
          }
          break;
        }
        case codeword::kJump:
        case codeword::kJumpAlike:
          pc = code[pc];
          // The jump back to a DO loop's step takes the step at once: the
          // step is a word of its own only for the timing's print.
          if (code[pc] == codeword::kDoStep && !debugging.executionTiming) pc = DoLoopStep(code, pc);
          break;
        case codeword::kJumpIfZero: {
          const ValueCell& result = EvaluationResult();
          pc = IsZeroResult(result) ? code[pc] : pc + 1;
          break;
        }
        case codeword::kJumpUnlessZero: {
          const ValueCell& result = EvaluationResult();
          pc = IsZeroResult(result) ? pc + 1 : code[pc];
          break;
        }
        case codeword::kEndOfUnit:
          PopSource();
          if (returnAtEnd) return;
          unit = nullptr;
          continue;
        case codeword::kDoStart:
          pc = DoLoopStart(code, pc);
          break;
        case codeword::kDoStep:
          pc = DoLoopStep(code, pc - 1);
          break;
        case codeword::kDoForStart:
          pc = DoForStart(code, pc);
          break;
        case codeword::kDoForNext:
          pc = DoForNext(code, pc - 1);
          break;
        case codeword::kDoForEnd:
          // The end opcode is a word of the DOFOR record: the record starts
          // that many words before it.
          pc = DoForEnd(code, pc - 1 - dofor::kEndOpcode);
          break;
        case codeword::kMenu:
          pc = RunMenu(code, pc);
          break;
        case codeword::kReturn:
          unit->pointer = pc;
          return;
        case codeword::kDimension:
          unit->pointer = pc;
          DimensionFromBlock(code + pc);
          pc += ExpressionBlock{code + pc}.TotalLength();
          break;
        case codeword::kDataAlike:
        case codeword::kNumberLine:
        case codeword::kCardLine:
        case codeword::kCardsLine:
          ReportWarning(1015);
          pc += code[pc] - 1;
          break;
        default:
          RaiseError(1016, w);
      }
      unit->pointer = pc;
    }
    if (run.interactiveWaitCount.load() > 0) return;
  }
}
