#include "language/statements/range_field_messages.h"

#include "core/messages/errors.h"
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

std::string Joined(const std::vector<std::string>& items, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t k = from; k < to && k < items.size(); ++k) text += " " + items[k];
  return text;
}

// What to write instead, for series names written where the range goes
// (the range's items start at `at` of the written ones).
std::string RangeAdvice(const std::vector<std::string>& written, RangePlace place, std::size_t at) {
  const std::string word = CurrentInstructionWord();
  if (place == RangePlace::kBeforeSeriesList)
    return "write / for the default range, as in " + word + Joined(written, 0, at) + " /" +
           Joined(written, at, written.size());
  if (Interpreter().currentInstructionCode == kCodeStatistics)
    return "STATISTICS describes one series; TABLE /" + Joined(written, 0, written.size()) + " describes several";
  return word + " reads one series, then its range: write one " + word + " for each series";
}

}  // namespace

RangePlace PlaceOfRange(const std::int32_t* types, int count, int i) {
  if (i + 2 < count && ReferenceForm(types[i + 1]) == kFormList && IsSeriesOrFrml(DereferenceType(types[i + 2])))
    return RangePlace::kBeforeSeriesList;
  if (i == count - 1 && i >= 1 && ReferenceForm(types[i - 1]) == 0 && IsSeriesOrFrml(types[i - 1]))
    return RangePlace::kAfterOneSeries;
  return RangePlace::kOther;
}

std::string SeriesNamedInRange(const std::vector<std::string>& written, std::size_t at) {
  std::string names;
  for (std::size_t k = at; k < at + 2 && k < written.size(); ++k) {
    if (!NamesSeries(written[k])) continue;
    if (!names.empty()) names += " and ";
    names += UpperCaseCopy(written[k].c_str());
  }
  return names;
}

void WarnSeriesInRange(const std::vector<std::string>& written, RangePlace place, std::size_t at) {
  ReportWarning(3390, CurrentInstructionWord(), SeriesNamedInRange(written, at), RangeAdvice(written, place, at));
}

void RaiseRangeEndMissing(const std::vector<std::string>& written, RangePlace place, std::size_t at) {
  const std::string lone = at < written.size() ? written[at] : std::string();
  if (!NamesSeries(lone)) RaiseInputError(402, std::string("; ") + kWhatARangeIs);
  const std::string name = UpperCaseCopy(lone.c_str());
  RaiseInputError(402, "; " + name + " is a series, not an entry number: " +
                           (place == RangePlace::kOther ? std::string(kWhatARangeIs) : RangeAdvice(written, place, at)));
}
