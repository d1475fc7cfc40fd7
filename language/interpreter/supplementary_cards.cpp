#include "language/interpreter/supplementary_cards.h"

#include <cstring>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/char_source_classes.h"
#include "language/compiler/code_words.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_block.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/undefined_name_note.h"
#include "language/interpreter/card_list.h"
#include "language/interpreter/card_source.h"
#include "language/interpreter/card_values.h"
#include "language/statements/statement_end.h"
#include "language/values/equation_value.h"
#include "language/values/list_numbers.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

namespace {

constexpr int kElementOrArrayForm = 8;

// The block of the CARDS statement that serves the cards of the running
// instruction, one card per LIST value; none while cards are read singly.
const std::int32_t* activeCards = nullptr;

ValueCell ZeroCell(int t) {
  ValueCell cell{};
  cell.typeId = DereferenceType(t);
  return cell;
}

// A result without a value (no series, or the TO of a series list) is an
// empty item that still tells what number it stood for.
void AddEmptyItem(const ValueCell& result, int t, std::vector<ValueCell>& out) {
  ValueCell cell = ZeroCell(t);
  cell.outOfRange = result.outOfRange;
  out.push_back(cell);
}

const ValueCell& Evaluate(const std::int32_t* words) {
  int type = 0;
  EvaluateExpression(type, ExpressionBlock{words});
  return EvaluationResult();
}

// Items of a compiled card block, each 0 (omitted) or an expression block;
// `each` gets the item's words or null and returns false to stop.
template <class F>
void ForEachItem(const std::int32_t* block, F each) {
  const std::int32_t count = block[2];
  const std::int32_t* p = block + 3;
  for (std::int32_t k = 0; k < count; ++k) {
    if (*p == 0) {
      ++p;
      if (!each(static_cast<const std::int32_t*>(nullptr))) return;
      continue;
    }
    const std::int32_t* words = p;
    p += ExpressionBlock{words}.TotalLength();
    if (!each(words)) return;
  }
}

void ReadCompiledList(const std::int32_t* block, std::int32_t wanted, int t, std::vector<ValueCell>& out) {
  const bool expand = ReferenceForm(t) == kElementOrArrayForm;
  ForEachItem(block, [&](const std::int32_t* words) {
    if (wanted != 0 && static_cast<std::int32_t>(out.size()) >= wanted) return false;
    if (!words) {
      if (DereferenceType(t) != typeid_::kInteger) RaiseError(704);
      out.push_back(ZeroCell(t));
      return true;
    }
    const ValueCell& result = Evaluate(words);
    if (result.typeId == 0) {
      if (!OmissibleElement(t)) RaiseError(705);
      AddEmptyItem(result, t, out);
      return true;
    }
    AddCardValues(result, t, expand, out);
    return true;
  });
}

// Consumes the "#" of the card's line, whose first character is c
// (input error 701 when the next statement is no card).
void EnterTextCard(TextSource& source, int c) {
  if (c != '#') {
    // The line read in place of the card is echoed whole before the
    // message, not cut at its first character.
    source.SkipStatement();
    RaiseInputError(701);
  }
  source.GetChar();
}

// The card whose line begins with `first`, unread.
void ReadTextList(TextSource& source, int first, std::int32_t wanted, int t, std::vector<ValueCell>& out) {
  EnterTextCard(source, first);
  const UndefinedNameNote note(CardLineNote);
  const bool expand = ReferenceForm(t) == kElementOrArrayForm;
  for (;;) {
    const int c = source.PeekNonBlank();
    if (EndsStatement(c) || (wanted != 0 && static_cast<std::int32_t>(out.size()) >= wanted)) break;
    if (c == '*') {
      source.GetChar();
      if (!OmissibleElement(t)) RaiseInputError(705);
      out.push_back(ZeroCell(t));
      continue;
    }
    TheExpressionCompiler().CompileExpression(t, kModeBlankEnds, &source);
    int type = 0;
    EvaluateExpression(type, TheExpressionCompiler().Block());
    const ValueCell& result = EvaluationResult();
    if (result.typeId == 0) {
      if (!OmissibleElement(t)) RaiseInputError(705);
      AddEmptyItem(result, t, out);
      continue;
    }
    AddCardValues(result, t, expand, out);
  }
  source.SkipStatement();
}

// A CARDS block read as one card: its items for each value of the LIST in
// turn, so that CARDS x(i) after LIST i = 1 TO 3 lists x(1) x(2) x(3).
void ReadCardsBlockList(const std::int32_t* block, std::int32_t wanted, int t, std::vector<ValueCell>& out) {
  CardList& list = ActiveCardList();
  if (!list.index) RaiseError(706);
  for (const std::int32_t value : list.values) {
    *list.index = value;
    ReadCompiledList(block, wanted, t, out);
  }
}

// A CARDS statement written as the line after the instruction; c is the
// first character of that line, unread.
bool AtCardsLine(TextSource& source, int c) {
  if (!charclass::IsLetter(c)) return false;
  char word[4] = {};
  source.PeekWord(3, word);
  return std::strcmp(word, "CAR") == 0;
}

std::vector<ValueCell> ReadCardValues(std::int32_t wanted, int t) {
  std::vector<ValueCell> values;
  CardSource found = FindCardSource(true);
  if (found.unit) {
    const std::int32_t* block = found.TakeBlock();
    if (block[0] == codeword::kCardsLine) ReadCardsBlockList(block, wanted, t, values);
    else ReadCompiledList(block, wanted, t, values);
    return values;
  }
  const CardTextScope scope(found.text);
  TextSource& source = *found.text;
  const int c = source.SkipToNextLine();
  if (AtCardsLine(source, c)) {
    source.SkipWord();
    CompileCardsListLine(t);
    source.SkipStatement();
    ReadCardsBlockList(CompiledCardsLine(), wanted, t, values);
    return values;
  }
  ReadTextList(source, c, wanted, t, values);
  return values;
}

void CheckCount(std::int32_t wanted, std::int32_t count, bool quiet) {
  if (quiet) return;
  if (count < wanted) RaiseError(703, wanted, count);
  if (count > wanted) ReportWarning(703, wanted, count);
}

// Fills the cells of the fields from the items of a block.
void FillFromBlock(const std::int32_t* block, const int* fieldTypes, ValueCell* out) {
  std::vector<const std::int32_t*> items;
  ForEachItem(block, [&](const std::int32_t* words) {
    items.push_back(words);
    return true;
  });
  std::size_t next = 0;
  auto take = [&](int t) {
    ValueCell cell{};
    const std::int32_t* words = next < items.size() ? items[next] : nullptr;
    ++next;
    if (!words) return cell;
    const ValueCell& result = Evaluate(words);
    return result.typeId == 0 ? cell : ConvertCardValue(result, t);
  };
  for (int f = 0; fieldTypes[f] != 0; ++f) {
    if (ReferenceForm(fieldTypes[f]) == cardfield::kRangeForm) {
      *out++ = take(cardfield::kEntryNumberType);
      *out++ = take(cardfield::kEntryNumberType);
    } else {
      *out++ = take(fieldTypes[f]);
    }
  }
}

void FillFromText(TextSource& source, const int* fieldTypes, ValueCell* out) {
  const UndefinedNameNote note(CardLineNote);
  for (int f = 0; fieldTypes[f] != 0; ++f) {
    const bool range = ReferenceForm(fieldTypes[f]) == cardfield::kRangeForm;
    const int c = source.PeekNonBlank();
    if (EndsStatement(c)) {
      *out++ = ValueCell{};
      if (range) *out++ = ValueCell{};
      continue;
    }
    if (!range) {
      *out++ = ReadCardItem(source, fieldTypes[f]);
      continue;
    }
    if (c == '/') {
      source.GetChar();
      *out++ = ValueCell{};
      *out++ = ValueCell{};
      continue;
    }
    *out++ = ReadCardItem(source, cardfield::kEntryNumberType);
    if (EndsStatement(source.PeekNonBlank())) RaiseInputError(402, "");
    *out++ = ReadCardItem(source, cardfield::kEntryNumberType);
  }
  source.SkipStatement();
}

}  // namespace

void* ReadSupplementaryCard(std::int32_t wanted, std::int32_t& count, int t, bool quiet) {
  const std::vector<ValueCell> values = ReadCardValues(wanted, t);
  count = static_cast<std::int32_t>(values.size());
  CheckCount(wanted, count, quiet);
  return CardValueArray(values, t);
}

std::int32_t* ReadCardNumberList(std::int32_t wanted, std::int32_t& count, int t, bool quiet) {
  const int itemType = CurrentTypeTable().FindOrAddKey(typekind::kReference, kElementOrArrayForm, t);
  const std::vector<ValueCell> values = ReadCardValues(wanted, itemType);
  const int element = DereferenceType(t);
  const bool equations = element == typeid_::kEquation;
  const bool series = element != typeid_::kInteger && !equations;
  NumberListBuilder builder;
  for (const ValueCell& v : values) {
    std::int32_t item = v.value.integer;
    if (equations) {
      // An equation by its number in the equation table (a temporary one
      // by a permanent copy's); TO, read as an equation number, gives none.
      auto* e = static_cast<EQUATION*>(v.value.object);
      if (e && e->IsTemporary()) {
        EQUATION* copy = EQUATION::Create(-1);
        copy->CopyFrom(*e);
        e = copy;
      }
      if (e) e->Register();
      item = e ? e->Number() : kNumberListTo;
    } else if (series) {
      auto* s = static_cast<SERIES*>(v.value.object);
      if (s == SeriesToMarker() || (!s && v.outOfRange.first == kNumberListTo)) item = kNumberListTo;
      else item = SeriesNumber(s);
    }
    while (builder.Add(item)) {
    }
  }
  const std::vector<std::int32_t>& numbers = builder.Finish();
  count = static_cast<std::int32_t>(numbers.size());
  CheckCount(wanted, count, quiet);
  std::vector<ValueCell> cells(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    cells[i].typeId = typeid_::kInteger;
    cells[i].value.integer = numbers[i];
  }
  return static_cast<std::int32_t*>(CardValueArray(cells, typeid_::kInteger));
}

void ReadCardFields(int card, const int* fieldTypes, ValueCell* out) {
  if (card == 0 || !activeCards) {
    activeCards = nullptr;
    CardSource found = FindCardSource(card == 0);
    if (found.unit) {
      const std::int32_t* block = found.TakeBlock();
      if (block[0] == codeword::kCardLine) {
        FillFromBlock(block, fieldTypes, out);
        return;
      }
      activeCards = block;
    } else {
      const CardTextScope scope(found.text);
      TextSource& source = *found.text;
      const int c = source.SkipToNextLine();
      if (card == 0 && AtCardsLine(source, c)) {
        source.SkipWord();
        CompileCardsLine(fieldTypes);
        source.SkipStatement();
        activeCards = CompiledCardsLine();
      } else {
        EnterTextCard(source, c);
        FillFromText(source, fieldTypes, out);
        return;
      }
    }
  }
  CardList& list = ActiveCardList();
  if (!list.index) RaiseError(706);
  const auto count = static_cast<std::int32_t>(list.values.size());
  if (card >= count) RaiseError(707, static_cast<std::int32_t>(card + 1), count);
  *list.index = list.values[static_cast<std::size_t>(card)];
  FillFromBlock(activeCards, fieldTypes, out);
}

void EndCardsState() { activeCards = nullptr; }

std::string CardLineNote(const std::string& name) {
  return name + " was read on the line that begins with #, the supplementary card of the instruction before it, "
                "which reads its items as names and values; a comment line begins with *";
}
