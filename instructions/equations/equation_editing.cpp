// MODIFY selects an equation for editing; VADD adds variables to it and
// VREPLACE substitutes a variable by a transformation of another series
// or normalises on another variable.
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/string_helpers.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/equations/equation_fields.h"
#include "instructions/equations/equation_instructions.h"
#include "language/interpreter/field_text.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/equation_value.h"
#include "language/values/filter_weights.h"
#include "language/values/list_numbers.h"
#include "language/values/series_table.h"
#include "language/values/term_list.h"
#include "language/values/workspace_calendar.h"

namespace {

// MODIFY, VREPLACE and VADD: PRINT first.
#define MOD_OPTIONS(X)                     \
  X(kOptPrint, "PRI", kSwitchOption, 0)  \
  X(kOptUnravel, "UNR", kSwitchOption, 0)
// PrintIfAsked reads kOptPrint, an index taken from MODIFY's list, for VADD and VREPLACE too.
// PRINT must therefore keep the same position in both lists.
#define EDIT_PRINT_OPTIONS(X) X(kOptPrint, "PRI", kSwitchOption, 0)
ZOLT_OPTION_ENUM(ModifyOption, MOD_OPTIONS);

// VADD and VREPLACE have no equation parameter: they work on what MODIFY selected, and error 811
// stops them when nothing is selected.
EQUATION& SelectedEquation() {
  const EquationSelection& s = SelectedForEditing();
  if (!s.selected || !s.equation) RaiseError(811);
  return *s.equation;
}

void PrintIfAsked(const EQUATION& e) {
  if (OptionSwitch(kOptPrint)) e.PrintListing();
}

// The values index kKeywords, both when a word is looked up and when error 405 names it, so the
// two lists must keep the same order and length.
enum Keyword : int { kNone = -1, kDiff = 0, kSdiff, kFilter, kEquation, kPrewhite, kLag, kSwap };
constexpr const char* kKeywords[] = {"DIFF", "SDIFF", "FILTER", "EQUATION", "PREWHITE", "LAG", "SWAP"};
constexpr const char* kKeywordList = "DIFF,SDIFF,FILTER,EQUATION,PREWHITE,LAG,SWAP";

// The keyword of parameter k by its first three letters; kNone when absent.
int KeywordParameter(int k) {
  const std::string word = ParameterText(k);
  if (word.empty()) return kNone;
  // Only three letters count, in either case: "diff" and "DIFFERENCE" both give kDiff. A word of
  // one or two letters matches nothing and ends in error 404.
  for (int i = 0; i < 7; ++i)
    if (word.size() >= 3 && CompareNoCase(word.substr(0, 3).c_str(), std::string(kKeywords[i]).substr(0, 3).c_str()) == 0)
      return i;
  RaiseError(404, word.c_str(), kKeywordList);
}

// The workspace calendar's season: periods per year, or days per week;
// 1 for any other calendar.
std::int32_t SeasonalSpan() {
  const CalendarScheme& calendar = WorkspaceCalendar();
  const bool seasonal = calendar.scheme == kSchemePeriodsPerYear || calendar.scheme == kSchemeDaysPerWeek;
  // On a calendar with 12 periods per year the span is 12, so one seasonal difference reaches back
  // 12 entries.
  return seasonal ? calendar.periods : 1;
}

// A term taken off the old series, held until it is multiplied by the filter and put on the new
// one.
struct Recorded {
  std::int32_t lag;
  double coefficient;
};

// SWAP: the equation normalised on the new series.
void SwapDependent(EQUATION& e, SERIES* oldSeries, SERIES* newSeries) {
  // Only a term at lag 0 will do, since the equation is solved for the current value of the new
  // series.
  std::int32_t at = -1;
  for (std::int32_t i = 0; i < e.termCount && at < 0; ++i)
    if (e.terms[i].variable == newSeries && e.terms[i].lag == 0) at = i;
  if (at < 0) RaiseError(805, e.Name(), newSeries->DisplayName());
  if (e.dependent != oldSeries) RaiseError(806, oldSeries->DisplayName(), e.Name());
  double* c = e.Coefficients();
  // b is copied because the loop below also overwrites c[at]. Solving Y = 2X + 3Z + u for X gives
  // X = 0.5Y - 1.5Z - 0.5u: every coefficient is multiplied by -1/2, then the one at X's place is
  // set to 1/2 and handed to Y.
  const double b = c[at];
  if (b == 0) RaiseError(807, newSeries->DisplayName(), e.Name());
  for (std::int32_t i = 0; i < e.termCount; ++i) c[i] *= -1.0 / b;
  c[at] = 1.0 / b;
  e.terms[at].variable = oldSeries;
  // The residual is scaled by -1/b, so its variance is scaled by the square: with b = 2 a variance
  // of 8 becomes 2.
  e.variance *= (1.0 / b) * (1.0 / b);
  e.dependent = newSeries;
}

}  // namespace

constexpr InstructionDeclaration kModDeclaration{
    kCodeModify, "MODIFY", {typeid_::kEquation, typeid_::kEquationByAddress}, ZOLT_OPTION_ROWS(MOD_OPTIONS), {},
    {},          {"UNR"}};

// Sets the selection that SelectedEquation hands to later VADD and VREPLACE instructions. With a
// second equation given, the first is copied into it and the copy is selected, so the edits are
// made to the copy. Without a first equation nothing happens and an earlier selection stands.
void ExecuteMOD() {
  auto* e = static_cast<EQUATION*>(ParameterObject(1));
  if (!e) return;
  e->CheckDefined(true);
  EquationSelection& s = SelectedForEditing();
  if (auto* copy = static_cast<EQUATION*>(ParameterObject(2))) {
    copy->CopyFrom(*e);
    s.equation = copy;
  } else {
    s.equation = e;
  }
  s.selected = true;
  PrintIfAsked(*s.equation);
}

constexpr InstructionDeclaration kVadDeclaration{
    kCodeVadd,
    "VADD",
    {typeid_::kSeriesRealByAddress, typeid_::kLabelWord, typeid_::kListOf, typeid_::kElementArrayInteger},
    ZOLT_OPTION_ROWS(EDIT_PRINT_OPTIONS),
    {}};

// The lag list starts at parameter 3 and may have any length; its numbers are expanded together by
// ExpandNumberList. With no list, the series is added at lag 0 alone.
void ExecuteVAD() {
  EQUATION& e = SelectedEquation();
  auto* series = static_cast<SERIES*>(ParameterObject(1));
  if (!series) RaiseError(403, "VADD", "series");
  std::vector<std::int32_t> items;
  for (int k = 3; k <= Interpreter().parameterCount; ++k) items.push_back(IntegerParameter(k, 0));
  std::vector<std::int32_t> lags = items.empty() ? std::vector<std::int32_t>{0}
                                                 : ExpandNumberList(items.data(), static_cast<int>(items.size()));
  TermList& list = WorkTermList();
  // Init loads the equation's present terms, so the new ones join them. They enter with
  // coefficient 0, and the equation changes only when the list is stored back.
  list.Init(&e);
  for (std::int32_t lag : lags) list.AddTerm(0.0, series, lag);
  list.StoreInEquation(&e, true);
  PrintIfAsked(e);
}

constexpr InstructionDeclaration kVreplaceDeclaration{
    kCodeVreplace,
    "VREPLACE",
    {typeid_::kSeriesReal, typeid_::kLabelWord, typeid_::kSeriesRealByAddress, typeid_::kLabelWord, typeid_::kInteger,
     typeid_::kLabelWord, typeid_::kInteger},
    ZOLT_OPTION_ROWS(EDIT_PRINT_OPTIONS),
    {}};

// Replaces the old series by a filter applied to the new one. The keywords are first turned into
// filter weights; the terms on the old series are then removed and recorded, and each is
// multiplied by the filter and added on the new series. SWAP takes its own path, as it only
// rearranges the equation.
void ExecuteVREPLACE() {
  EQUATION& e = SelectedEquation();
  auto* oldSeries = static_cast<SERIES*>(ParameterObject(1));
  if (!oldSeries) RaiseError(403, "VREPLACE", "oldseries");
  auto* newSeries = static_cast<SERIES*>(ParameterObject(3));
  if (!newSeries) RaiseError(403, "VREPLACE", "newseries");
  const int first = KeywordParameter(4);
  // Kept apart from n1 because an omitted number and a written 0 differ: DIFF alone means one
  // difference, DIFF with 0 means none.
  const bool haveN1 = ParameterGiven(5);
  const std::int32_t n1 = IntegerParameter(5, 0);
  const int second = KeywordParameter(6);
  const std::int32_t n2 = IntegerParameter(7, 0);

  if (first == kSwap) {
    SwapDependent(e, oldSeries, newSeries);
    PrintIfAsked(e);
    return;
  }
  FilterWeights filter;
  LagPolynomial movingAverage;
  if (first == kNone || first == kDiff || first == kSdiff) {
    // Without a keyword n1 is itself the number of regular differences, 0 when omitted. DIFF with
    // 2 gives d = 2, while SDIFF alone gives d = 0 and seasonal = 1.
    std::int32_t d = first == kNone ? n1 : first == kDiff ? (haveN1 ? n1 : 1) : 0;
    std::int32_t seasonal = first == kSdiff ? (haveN1 ? n1 : 1) : 0;
    if (second != kNone) {
      // The second keyword must supply the other kind of difference: SDIFF 1 DIFF 2 gives seasonal
      // = 1 and d = 2, whereas DIFF followed by DIFF is error 405.
      if (second == kDiff && first == kSdiff) d = n2;
      else if (second == kSdiff && first != kSdiff) seasonal = n2;
      else RaiseError(405, kKeywords[second], first == kNone ? "" : kKeywords[first]);
    }
    filter = BuildDifferencePolynomial(d, seasonal, SeasonalSpan());
  } else {
    if (second != kNone) RaiseError(405, kKeywords[second], kKeywords[first]);
    if (first == kFilter) {
      filter = BuildFilterWeights(nullptr);
    } else if (first == kEquation) {
      if (!haveN1) RaiseError(403, "VREPLACE with EQUATION", "equation");
      filter = BuildFilterWeights(EquationByNumber(n1));
    } else if (first == kPrewhite) {
      if (!haveN1) RaiseError(403, "VREPLACE with PREWHITE", "equation");
      EQUATION* source = EquationByNumber(n1);
      if (!source) RaiseError(403, "VREPLACE with PREWHITE", "equation");
      LagPolynomial ar;
      // The two parts are used separately: the autoregressive one becomes the filter here, and the
      // moving-average one multiplies the other terms further down.
      source->SplitArmaTerms(ar, movingAverage);
      // The AR part filters as 1 - sum a_j L^j.
      filter.lags.push_back(0);
      filter.weights.push_back(1.0);
      for (std::int32_t j = 0; j < ar.count; ++j) {
        filter.lags.push_back(ar.lags[j]);
        // An AR coefficient of 0.8 at lag 1 gives the filter lags 0 and 1 with weights 1 and -0.8.
        filter.weights.push_back(-ar.weights[j]);
      }
    } else {  // LAG
      // LAG is refused for the dependent variable. Elsewhere its single weight of 1 only shifts:
      // with n1 = 1 a term at lag 2 moves to lag 3.
      if (e.dependent == oldSeries) RaiseError(808, oldSeries->DisplayName(), e.Name());
      filter.lags.push_back(n1);
      filter.weights.push_back(1.0);
    }
  }

  // The terms on the old series leave the equation, recorded.
  const bool onDependent = e.dependent == oldSeries;
  std::vector<Recorded> recorded;
  // The dependent variable is treated as a right-side term with coefficient -1 at lag 0, so it
  // passes through the filter together with its own lags.
  if (onDependent) recorded.push_back({0, -1.0});
  TermList& list = WorkTermList();
  list.Init(&e);
  std::vector<TermList::Term> kept;
  for (const TermList::Term& t : list.terms) {
    if (t.variable == oldSeries) recorded.push_back({t.lag, t.coefficient});
    else kept.push_back(t);
  }
  // The old series must occur as the dependent variable or in at least one term, otherwise there
  // is nothing to substitute.
  if (recorded.empty()) RaiseError(805, e.Name(), oldSeries->DisplayName());
  list.terms = kept;

  // The moving-average part of a prewhitening equation.
  SERIES* maSeries = SeriesByNumber(kMovingAverageSeries);
  for (std::int32_t j = 0; j < movingAverage.count; ++j) {
    const std::int32_t m = movingAverage.lags[j];
    const double theta = movingAverage.weights[j];
    if (m == 0) continue;
    // Both sides are multiplied by 1 + theta L^m, which cancels the divisor of the prewhitened
    // series; that is why its recorded terms are not in this list. With theta 0.4 at lag 1, a term
    // 2Z adds 0.8Z at lag 1, the residual adds 0.4 at lag 1, and a dependent variable that stays
    // moves over as -0.4 at lag 1. The loop walks a copy because AddTerm works on the list itself.
    const std::vector<TermList::Term> remaining = list.terms;
    if (!onDependent) list.AddTerm(-theta, e.dependent, m);
    list.AddTerm(theta, maSeries, m);
    for (const TermList::Term& t : remaining) list.AddTerm(t.coefficient * theta, t.variable, t.lag + m);
  }

  // The product of two lag polynomials: lags add and coefficients multiply, so 0.5 at lag 1 and a
  // weight of -1 at lag 2 give -0.5 at lag 3.
  for (std::size_t f = 0; f < filter.lags.size(); ++f)
    for (const Recorded& r : recorded) {
      const std::int32_t lag = r.lag + filter.lags[f];
      // This product is the new dependent variable itself and stays on the left. For Y = 0.5Y{1}
      // and weights 1 and -1 at lags 0 and 1, what is added is 0.5 and 1 at lag 1 and -0.5 at lag
      // 2.
      if (onDependent && lag == 0) continue;
      list.AddTerm(r.coefficient * filter.weights[f], newSeries, lag);
    }
  if (onDependent) list.dependent = newSeries;
  list.StoreInEquation(&e, true);
  PrintIfAsked(e);
}
