#include "language/statements/parameter_field.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ehandle.h"
#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/char_source_classes.h"
#include "language/expressions/undefined_name_note.h"
#include "language/statements/expression_text.h"
#include "language/statements/field_forms.h"
#include "language/statements/foreign_words.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/range_field_messages.h"
#include "language/values/symbol_context.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

namespace {

constexpr int kParameterFieldReferenceKind = 16;
constexpr int kEntryNumberType = 39;  // an entry number (form 11 of INTEGER)
// Compiled words: a list item, an item with a modifier, its modifier.
constexpr int kWordListItem = -1;
constexpr int kWordModifiedItem = -2;
constexpr int kWordModifier = -3;

TextSource& ParameterFieldSource() { return *Interpreter().currentSource; }
bool ParameterFieldCompiling() { return Symbols().mode == interpmode::kCompiling; }

bool ParameterFieldEndsLine(int c) { return c == '\n' || c == TextSource::kEndOfInput || c == TextSource::kSourceEnd; }

// Grows the list to hold record k and clears it.
ParameterRecord& ClearedRecord(int k) {
  EMemoryHandle& list = *Interpreter().parameterList;
  if (list.Count() <= k) list.SetCount(k + 1);
  ParameterRecord& record = *reinterpret_cast<ParameterRecord*>(list.ItemAddress(k));
  std::memset(&record, 0, sizeof record);
  return record;
}

ParameterRecord& NewRecord() { return ClearedRecord(++Interpreter().parameterCount); }

// The parameters of the field being read as written, in order ("*" for
// one left out, "/" for a default range): the form a range message
// proposes is built from them. Each field has its own list (a procedure
// compiled while an expression is read reads fields of its own).
std::vector<std::string>*& FieldItems() {
  static std::vector<std::string>* items = nullptr;
  return items;
}

void NoteWritten(std::string text) {
  if (!FieldItems()) return;
  // A first parameter that begins with = or <- makes the statement an
  // assignment as other languages write it (logy = log(y)).
  if (FieldItems()->empty() && (text.rfind('=', 0) == 0 || text.rfind("<-", 0) == 0)) NoteAssignmentWritten();
  FieldItems()->push_back(std::move(text));
}

const std::vector<std::string>& WrittenItems() {
  static const std::vector<std::string> none;
  return FieldItems() ? *FieldItems() : none;
}

class FieldItemsScope {
 public:
  FieldItemsScope() : saved_(FieldItems()) { FieldItems() = &items_; }
  ~FieldItemsScope() { FieldItems() = saved_; }
  FieldItemsScope(const FieldItemsScope&) = delete;
  FieldItemsScope& operator=(const FieldItemsScope&) = delete;

 private:
  std::vector<std::string> items_;
  std::vector<std::string>* saved_;
};

// The text of an expression: a record in interactive mode, words in
// compile mode, where the record's type is the negated result type of the
// compiled block (what a handler compiling the rest of its statement may
// need to know of the values before it). Returns false when no expression
// stands there.
bool ReadExpression(int typeId, int mode, int listWord, ParameterValue& value, std::int32_t& type,
                    std::string* written = nullptr) {
  const int form = ReferenceForm(typeId);
  std::string text = ReadExpressionText(
      ParameterFieldSource(), {mode, form == kFormLabelText, form == kFormFormula || form == kFormSecondFormula});
  if (text.empty()) return false;
  type = -DereferenceType(typeId);
  if (ParameterFieldCompiling()) {
    if (listWord) Interpreter().compiledCode->PushInt(listWord);
    const int result = AppendExpressionText(*Interpreter().compiledCode, typeId, mode, text);
    if (result > 0) type = -result;
  } else {
    value.pointer = MakeExpressionText(typeId, mode, text);
  }
  if (written) *written = std::move(text);
  return true;
}

// The modifier of the last list item, after its < or > sign: none at the
// end of the line or for an asterisk (text for a label-text type).
void ReadModifier(int typeId) {
  ParameterRecord& record = Parameter(Interpreter().parameterCount);
  TextSource& source = ParameterFieldSource();
  const int c = source.PeekNonBlank();
  const bool none = ParameterFieldEndsLine(c) || (c == '*' && ReferenceForm(typeId) != kFormLabelText);
  if (c == '*' && none) {
    source.GetChar();
    source.UngetChar(' ');
  }
  if (ParameterFieldCompiling()) Interpreter().compiledCode->PushInt(kWordModifier);
  if (none || !ReadExpression(typeId, kExprBlankEnds, 0, record.modifier, record.modifierType)) {
    if (ParameterFieldCompiling()) Interpreter().compiledCode->PushInt(0);
  }
}

// Items with an optional modifier each: item<<modifier or item>>modifier.
void ReadListWithModifiers(int itemType, int modifierType) {
  TextSource& source = ParameterFieldSource();
  while (ParseOneParameter(itemType, kExprListItem, 2)) {
    const int c = source.GetChar();
    if (c == '<' || c == '>') {
      source.UngetChar(' ');
      ReadModifier(modifierType);
    } else {
      source.UngetChar(c);
      if (ParameterFieldCompiling()) Interpreter().compiledCode->PushInts(kWordModifier, 0);
    }
  }
}

// Series names written for a range's entries: the range's first item
// among the written ones, and where the range stands.
struct SeriesInRange {
  std::size_t at = SIZE_MAX;
  RangePlace place = RangePlace::kOther;
};

// An entry range: two entry numbers, "/" for both omitted, or nothing
// before an equals sign that the list expects next. False when the line
// ends: the field ends with it. Series names written for its entries are
// noted for the warning.
bool ReadRange(const std::int32_t* types, int count, int i, SeriesInRange& named) {
  const bool equalsSignFollows = i + 1 < count && ReferenceForm(types[i + 1]) == kFormEqualsSign;
  TextSource& source = ParameterFieldSource();
  const int c = source.PeekNonBlank();
  if (ParameterFieldEndsLine(c)) return false;
  if (c == '/' || (c == '=' && equalsSignFollows)) {
    if (c == '/') {
      source.GetChar();
      source.UngetChar(' ');
      NoteWritten("/");
    }
    AddParameterRecord();
    AddParameterRecord();
    return true;
  }
  const std::size_t at = WrittenItems().size();
  const RangePlace place = PlaceOfRange(types, count, i);
  {
    // A name nothing defines (DATA y x z before y is read) is told as
    // read where the range goes: now when compiled, at once otherwise.
    const UndefinedNameNote note([place](const std::string& name) { return RangeEntryNote(place, name); });
    if (!ParseOneParameter(kEntryNumberType, kExprBlankEnds, 0)) return false;
  }
  if (!ParameterFieldCompiling()) RefuseUndefinedRangeEntry(WrittenItems(), place, at);
  if (!ParseOneParameter(kEntryNumberType, kExprBlankEnds, 0)) RaiseRangeEndMissing(WrittenItems(), place, at);
  if (place != RangePlace::kOther && !SeriesNamedInRange(WrittenItems(), at).empty()) named = SeriesInRange{at, place};
  return true;
}

}  // namespace

EMemoryHandle* NewParameterList(int kind, int records) {
  EMemoryHandle* list = NewMemoryHandle(static_cast<long>(sizeof(ParameterRecord)), kind);
  std::memset(list->SetCount(records), 0, sizeof(ParameterRecord) * static_cast<std::size_t>(records));
  return list;
}

namespace {

// Records 1 .. max(count, kResetRecords) of the current list, which holds
// them; the parameter count becomes `count`.
ParameterRecord* RecordsForCount(int count) {
  InterpreterState& state = Interpreter();
  const int cleared = ClearedParameterRecords(count);
  EMemoryHandle& list = *state.parameterList;
  if (list.Count() <= cleared) list.SetCount(cleared + 1);
  state.parameterCount = count;
  return reinterpret_cast<ParameterRecord*>(list.ItemAddress(1));
}

}  // namespace

ParameterRecord* ResetParametersTo(int count) {
  // Records past the count are cleared too, as ResetParameters leaves them.
  ParameterRecord* records = RecordsForCount(count);
  std::memset(static_cast<void*>(records), 0, sizeof(ParameterRecord) * static_cast<std::size_t>(ClearedParameterRecords(count)));
  return records;
}

void ResetParameters() { ResetParametersTo(0); }

void SetParameterRecords(const ParameterRecord* from, int count) {
  ParameterRecord* records = RecordsForCount(count);
  std::memcpy(static_cast<void*>(records), from, sizeof(ParameterRecord) * static_cast<std::size_t>(ClearedParameterRecords(count)));
}

void AddParameterRecord() {
  NewRecord();
  if (ParameterFieldCompiling()) Interpreter().compiledCode->PushInt(0);
}

int ParseOneParameter(int typeId, int mode, int listFlag) {
  TextSource& source = ParameterFieldSource();
  const int c = source.PeekNonBlank();
  if (ParameterFieldEndsLine(c)) return 0;
  if (c == '*' && ReferenceForm(typeId) != kFormLabelText) {
    source.GetChar();
    source.UngetChar(' ');
    AddParameterRecord();
    NoteWritten("*");
    return 1;
  }
  ParameterValue value{};
  std::int32_t type = 0;
  const int listWord = listFlag == 1 ? kWordListItem : listFlag == 2 ? kWordModifiedItem : 0;
  // An empty expression (a statement break, or << with nothing before
  // it) ends the field like the end of the line.
  std::string written;
  if (!ReadExpression(typeId, mode, listWord, value, type, &written)) return 0;
  NoteWritten(std::move(written));
  ParameterRecord& record = NewRecord();
  record.type = type;
  record.value = value;
  return 1;
}

void ParseParameterField(int count, const std::int32_t* types, int& handlerReadsRest) {
  InterpreterState& state = Interpreter();
  long countWord = 0;
  if (ParameterFieldCompiling()) {
    countWord = state.compiledCode->Count();
    state.compiledCode->PushInt(0);
  }
  ResetParameters();
  handlerReadsRest = 0;
  TextSource& source = ParameterFieldSource();
  StopWordThatWouldReplaceSeries(source);
  NoteRangeHeldSeries(false);
  source.SetUpperCase(0);
  const FieldItemsScope items;
  SeriesInRange named;
  for (int i = 0; i < count; ++i) {
    const int t = types[i];
    switch (ReferenceForm(t)) {
      case kFormFormula:
      case kFormSecondFormula:
        ParseOneParameter(t, kExprLineEnds, 0);
        break;
      case kFormListWithModifiers:
        ReadListWithModifiers(types[i + 1], types[i + 2]);
        i += 2;
        break;
      case kFormCalendar:
        // 1959:1 gives the year and the period as two parameters.
        if (ParseOneParameter(DereferenceType(t), kExprCalendar, 0)) {
          const int c = source.GetChar();
          source.UngetChar(c == ':' ? ' ' : c);
        }
        break;
      case kFormEqualsSign:
        if (source.PeekNonBlank() != '=') RaiseInputError(105);
        source.GetChar();
        break;
      case kFormRange:
        if (!ReadRange(types, count, i, named)) i = count;
        break;
      case kFormPairs:
        while (ParseOneParameter(types[i + 1], kExprBlankEnds, 0))
          if (!ParseOneParameter(types[i + 2], kExprBlankEnds, 0)) RaiseInputError(402, "");
        i += 2;
        break;
      case kFormList:
        while (ParseOneParameter(types[i + 1], kExprBlankEnds, 1)) {
        }
        i += 1;
        break;
      case kFormRestOfStatement:
        handlerReadsRest = 1;
        break;
      default:
        ParseOneParameter(t, kExprBlankEnds, 0);
        break;
    }
  }
  if (ParameterFieldCompiling()) state.compiledCode->SetWord(countWord, state.parameterCount);
  // A word read as an instruction it does not name is told first, once
  // the line has been read.
  ReportDueForeignInstructionWord();
  // Series named where the range goes are read as their numbers: said
  // once the whole field is known, with the form likely meant.
  if (named.at != SIZE_MAX) {
    WarnSeriesInRange(WrittenItems(), named.place, named.at);
    NoteRangeHeldSeries(!ParameterFieldCompiling());
  }
}

int OptionListType(int typeId) {
  return CurrentTypeTable().FindOrAddKey(kParameterFieldReferenceKind, kFormOptionList, typeId);
}
