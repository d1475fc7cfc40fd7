#include "language/expressions/field_values.h"

#include <string>

#include "core/text/char_source.h"
#include "language/compiler/data_cells.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/opcodes.h"
#include "language/statements/option_value.h"
#include "language/values/type_key.h"

namespace {

const ExpressionText* Record(std::int32_t type, const void* pointer) {
  return type < 0 && pointer ? static_cast<const ExpressionText*>(pointer) : nullptr;
}

// The record's block: the one compiled with its statement, else the text
// compiled now.
const std::int32_t* BlockOf(const ExpressionText& record) {
  if (const std::int32_t* block = record.Block()) return block;
  return CompileFieldExpression(record.typeId, {record.Text(), static_cast<std::size_t>(record.length)}).data();
}

// The cell a block leaves when its code is one push of a series variable,
// then at most the existence check (which an end after it never raises),
// then the end: false for any other block.
bool ReadLoneSeriesPush(const std::int32_t* words, ValueCell& cell) {
  const ExpressionBlock block{words};
  const std::int32_t* pc = block.Code();
  std::int32_t typeId = 0;
  void* object = nullptr;
  switch (*pc++) {
    case op::kPushVariable:
      object = LoadPointer(pc);
      pc += ExpressionBlock::kPointerWords;
      typeId = *pc++;
      break;
    case op::kPushLocal: {
      if (!Evaluator().frame) return false;
      const std::int32_t* at = Evaluator().frame + *pc++;
      typeId = *pc++;
      object = CellPointer(at, cellword::kValue);
      break;
    }
    case op::kPushParameter: {
      if (!Evaluator().frame) return false;
      const std::int32_t* at = Evaluator().frame + *pc;
      pc += 2;
      typeId = at[cellword::kActualType];
      object = CellPointer(at, cellword::kValue);
      break;
    }
    default: return false;
  }
  if (*pc == op::kCheckExists) ++pc;
  if (*pc != op::kEnd || pc - words != block.EndPosition()) return false;
  if (typeId != typeid_::kSeriesReal && typeId != typeid_::kSeriesComplex) return false;
  cell.typeId = typeId;
  cell.value.object = object;
  cell.outOfRange.name = nullptr;
  cell.ForgetOwner();
  return true;
}

// What PrepareBlockForEntries would leave, found without writing.
bool PreparedForEntries(const std::int32_t* words) {
  return words[2] == ExpressionBlock::kOpensTemporaryLevel && words[ExpressionBlock::kHeaderWords] != op::kFormula;
}

}  // namespace

const std::vector<std::int32_t>& CompileFieldExpression(int typeId, std::string_view text) {
  StringSource source(std::string(text) + "\n");
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(typeId, kModeLineEnds, &source);
  return compiler.Words();
}

int EvaluateFieldText(std::int32_t type, const void* pointer) {
  const ExpressionText* record = Record(type, pointer);
  if (!record) return -1;
  int result = 0;
  return EvaluateExpression(result, ExpressionBlock{BlockOf(*record)});
}

std::int32_t* CompileFieldText(std::int32_t type, const void* pointer) {
  const ExpressionText* record = Record(type, pointer);
  if (!record) return nullptr;
  return CopyBlockToTemporary(BlockOf(*record));
}

std::int32_t* FieldBlockForEntries(std::int32_t type, const void* pointer) {
  const ExpressionText* record = Record(type, pointer);
  if (!record) return nullptr;
  const std::int32_t* block = record->Block();
  return BlockPreparedForEntries(block ? block : CopyBlockToTemporary(BlockOf(*record)));
}

std::int32_t* BlockPreparedForEntries(const std::int32_t* block) {
  auto* words = const_cast<std::int32_t*>(block);
  // A block prepared already (at each pass of a loop) is not written again:
  // the store into its header would stall the reads of it that follow.
  if (!PreparedForEntries(words)) PrepareBlockForEntries(words);
  return words;
}

const std::int32_t* CompiledFieldBlock(std::int32_t type, const void* pointer) {
  const ExpressionText* record = Record(type, pointer);
  return record ? record->Block() : nullptr;
}

void* FixedSeriesField(std::int32_t type, const void* pointer, int& typeId) {
  const std::int32_t* words = CompiledFieldBlock(type, pointer);
  ValueCell cell;
  if (!words || *ExpressionBlock{words}.Code() != op::kPushVariable || !ReadLoneSeriesPush(words, cell)) return nullptr;
  typeId = cell.typeId;
  return cell.value.object;
}

int EvaluateSeriesField(std::int32_t type, const void* pointer) {
  const ExpressionText* record = Record(type, pointer);
  if (!record) return -1;
  if (const std::int32_t* words = record->Block()) {
    // The cell above the stack is the result's, as after an evaluation.
    ValueStack& stack = TheValueStack();
    const int at = stack.TopIndex() + 1;
    if (at + 1 < ValueStack::kCells && ReadLoneSeriesPush(words, stack.At(at))) return stack.At(at).typeId;
  }
  int result = 0;
  return EvaluateExpression(result, ExpressionBlock{BlockOf(*record)});
}
