/*
 * Builds the texts of the errors and the warning about an entry range whose entries were written
 * as names or left incomplete. PlaceOfRange classifies the range from the type list alone, and the
 * RangePlace it returns picks the wording in the other functions. They share the field's items as
 * written and the index `at`, the number of items that stood before the range. The instruction
 * word comes from the interpreter state, so a message must be built while its statement is still
 * the current one.
 */
#include "language/statements/range_field_messages.h"

#include "core/messages/errors.h"
#include "core/text/char_source_classes.h"
#include "core/text/string_helpers.h"
#include "language/statements/field_forms.h"
#include "language/statements/instruction_codes.h"
#include "language/statements/instruction_def.h"
#include "language/statements/interpreter_state.h"
#include "language/values/symbols.h"
#include "language/values/type_relations.h"

namespace {

constexpr const char* kWhatARangeIs = "a range is a first and a last entry, or / for the default range";

// The instruction as programs write it (LINREG, not LIN).
std::string CurrentInstructionWord() {
  const InterpreterState& state = Interpreter();
  const char* word = InstructionWord(state.currentInstructionCode);
  return word ? word : state.currentInstructionWord;
}

// The type a parameter's references lead to (DATA's items are elements
// of series passed by address).
int Unreferenced(int t) {
  // Stops at the first type that DereferenceType returns unchanged.
  for (int inner = DereferenceType(t); inner != t; inner = DereferenceType(t)) t = inner;
  return t;
}

// Each item brings its own leading blank, so the result follows a word directly; an empty span
// gives an empty string.
std::string Joined(const std::vector<std::string>& items, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t k = from; k < to && k < items.size(); ++k) text += " " + items[k];
  return text;
}

// What to write instead, for series names written where the range goes
// (the range's items start at `at` of the written ones).
std::string RangeAdvice(const std::vector<std::string>& written, RangePlace place, std::size_t at) {
  const std::string word = CurrentInstructionWord();
  // TABLE sales price has `at` 0 and gives "TABLE / sales price"; items written before the range
  // stay before the slash.
  if (place == RangePlace::kBeforeSeriesList)
    return "write / for the default range, as in " + word + Joined(written, 0, at) + " /" +
           Joined(written, at, written.size());
  const int code = Interpreter().currentInstructionCode;
  // Tested before the place, since the general sentences below would otherwise answer for these
  // two instructions.
  if (code == kCodeStatistics)
    return "STATISTICS describes one series; TABLE /" + Joined(written, 0, written.size()) + " describes several";
  // gretl's corr y x z: a correlation matrix.
  if (code == kCodeCorrelate)
    return "CORRELATE gives the autocorrelations of one series; a correlation matrix is CMOMENT(CORRELATE,PRINT) /" +
           Joined(written, 0, written.size());
  if (place == RangePlace::kLastAfterOneSeries)
    return word + " reads one series, then its range: write one " + word + " for each series";
  // Regressors written on the line of a regression (LINREG y constant x)
  // end here: its card takes them.
  return word + " reads one series, then its range: write / for the default range, as in " + word +
         Joined(written, 0, at) + " /, and where it reads a card, the other series go on the next line, which "
                                  "begins with #";
}

}  // namespace

RangePlace PlaceOfRange(const std::int32_t* types, int count, int i) {
  // A list form takes its item type from the id after it, hence the bound i + 2. Tested first, so
  // a range between a series and a series list counts as standing before the list.
  const int listForm = i + 2 < count ? ReferenceForm(types[i + 1]) : 0;
  if ((listForm == kFormList || listForm == kFormListWithModifiers) && IsSeriesOrFrml(Unreferenced(types[i + 2])))
    return RangePlace::kBeforeSeriesList;
  if (i >= 1 && ReferenceForm(types[i - 1]) == 0 && IsSeriesOrFrml(types[i - 1]))
    return i == count - 1 ? RangePlace::kLastAfterOneSeries : RangePlace::kAfterOneSeries;
  return RangePlace::kOther;
}

// Looks at two items at most: with x, sales, price written and `at` 1 the result is "SALES and
// PRICE". Items that name no series are skipped.
std::string SeriesNamedInRange(const std::vector<std::string>& written, std::size_t at) {
  std::string names;
  for (std::size_t k = at; k < at + 2 && k < written.size(); ++k) {
    if (!NamesSeries(written[k])) continue;
    if (!names.empty()) names += " and ";
    names += UpperCaseCopy(written[k].c_str());
  }
  return names;
}

std::string RangeEntryNote(RangePlace place, const std::string& name) {
  const std::string word = CurrentInstructionWord();
  const std::string stands = name + " stands where " + word + " reads the first entry of its range";
  if (place == RangePlace::kBeforeSeriesList)
    return stands + ", before its series: write / for the default range, as in " + word + " / " + name + " ...";
  return stands + " (" + kWhatARangeIs + ")";
}

void RefuseUndefinedRangeEntry(const std::vector<std::string>& written, RangePlace place, std::size_t at) {
  if (at >= written.size()) return;
  const std::string name = UpperCaseCopy(written[at].c_str());
  // Only a plain name is looked up: 1959:1 fails on its first character and y+1 on its plus sign,
  // and both are left to evaluation.
  if (name.empty() || !charclass::IsLetter(static_cast<unsigned char>(name[0]))) return;
  for (const char c : name)
    if (!charclass::IsLetterOrDigit(static_cast<unsigned char>(c)) && c != '_' && c != '$') return;
  SymbolEntry entry{};
  if (LookupSymbol(name.c_str(), &entry, symbolscope::kNormal)) return;
  RaiseInputError(111, name, "; " + RangeEntryNote(place, name));
}

namespace {

// One flag for the whole program: ParseParameterField clears it before reading a field and sets it
// after the warning, so it describes the field read last.
bool& RangeHeldSeries() {
  static bool held = false;
  return held;
}

}  // namespace

bool StatementRangeHeldSeries() { return RangeHeldSeries(); }
void NoteRangeHeldSeries(bool held) { RangeHeldSeries() = held; }

void WarnSeriesInRange(const std::vector<std::string>& written, RangePlace place, std::size_t at) {
  // Needs the items of the whole field: for TABLE a b c the range takes a and b, and the proposed
  // form must still include c.
  ReportWarning(3390, CurrentInstructionWord(), SeriesNamedInRange(written, at), RangeAdvice(written, place, at));
}

void RaiseRangeEndMissing(const std::vector<std::string>& written, RangePlace place, std::size_t at) {
  const std::string lone = at < written.size() ? written[at] : std::string();
  // Relies on RaiseInputError not returning; an item that is absent or names no series gets only
  // the definition of a range.
  if (!NamesSeries(lone)) RaiseInputError(402, std::string("; ") + kWhatARangeIs);
  const std::string name = UpperCaseCopy(lone.c_str());
  RaiseInputError(402, "; " + name + " is a series, not an entry number: " +
                           (place == RangePlace::kOther ? std::string(kWhatARangeIs) : RangeAdvice(written, place, at)));
}
