// Regressor tables (2 x n INTEGER: series number over lag), regressor
// lists (the words of a regressor field) and the current instrument list.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/messages/errors.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/values/instrument_list.h"
#include "language/values/regressor_list.h"
#include "language/values/series_table.h"

namespace builtin {
namespace {

// One table column. Equality needs both fields, so a series at lag 1 and the same series at lag 2
// are different columns.
struct Column {
  std::int32_t series, lag;
  bool operator==(const Column& o) const { return series == o.series && lag == o.lag; }
};

// The INTEGER words of an array argument; none for an array without data.
std::vector<std::int32_t> Words(const ValueCell& c) {
  MATRIX& m = RequireMatrix(static_cast<MATRIX*>(c.value.object));
  if (!m.Data()) return {};
  const auto* w = static_cast<const std::int32_t*>(m.Data());
  return std::vector<std::int32_t>(w, w + m.ElementCount());
}

// Unpacks the array column by column: words 5, 0, 5, 1 become (5,0) and (5,1). A row count other
// than 2 raises error 1513. The bound k + 1 < size avoids an unsigned underflow when there are no
// words.
std::vector<Column> Table(const ValueCell& c) {
  MATRIX& m = RequireMatrix(static_cast<MATRIX*>(c.value.object));
  if (m.Rows() != 2) RaiseError(1513, m.Rows());
  const std::vector<std::int32_t> w = Words(c);
  std::vector<Column> t;
  for (std::size_t k = 0; k + 1 < w.size(); k += 2) t.push_back({w[k], w[k + 1]});
  return t;
}

// A term without a series still gets a number, kSeriesNoNumber, so it keeps its place in the table
// or list.
std::int32_t NumberOf(const SERIES* s) { return s ? SeriesNumber(s) : kSeriesNoNumber; }

// One column per term, in the same order and with repeats kept; %TABLEFROMRL and %INSTTABLE both
// rely on it.
std::vector<Column> Columns(const std::vector<RegressorTerm>& terms) {
  std::vector<Column> t;
  for (const RegressorTerm& term : terms) t.push_back({NumberOf(term.variable), term.lag});
  return t;
}

// Writes the layout Table reads, series at 2k and lag at 2k + 1. The matrix is filled before
// SetArray puts it in the cell; an empty t is dimensioned 2 x 0.
void SetTable(ValueCell& c, const std::vector<Column>& t) {
  MATRIX* m = NewTemporaryMatrix(typeid_::kInteger, storagemode::kRectangular);
  auto* out = static_cast<std::int32_t*>(m->Dimension(2, static_cast<std::int32_t>(t.size())));
  for (std::size_t k = 0; k < t.size(); ++k) {
    out[2 * k] = t[k].series;
    out[2 * k + 1] = t[k].lag;
  }
  SetArray(c, m);
}

void SetWords(ValueCell& c, const std::vector<std::int32_t>& w) {
  MATRIX* m = NewTemporaryMatrix(typeid_::kInteger, storagemode::kVector);
  auto* out = static_cast<std::int32_t*>(m->Dimension(static_cast<std::int32_t>(w.size()), 1));
  for (std::size_t k = 0; k < w.size(); ++k) out[k] = w[k];
  SetArray(c, m);
}

bool Contains(const std::vector<Column>& t, const Column& c) {
  for (const Column& x : t)
    if (x == c) return true;
  return false;
}

// Counts first, then expands into a buffer of that size. The extra element keeps the buffer
// non-empty when the count is 0, and the resize drops it again.
std::vector<Column> Expanded(const std::vector<std::int32_t>& words) {
  const std::int32_t n = CountRegressorList(words.data(), static_cast<std::int32_t>(words.size()));
  std::vector<RegressorTerm> terms(static_cast<std::size_t>(n) + 1);
  ExpandRegressorList(words.data(), static_cast<std::int32_t>(words.size()), terms.data());
  terms.resize(static_cast<std::size_t>(n));
  return Columns(terms);
}

// Lag 0 is written as the bare series number, other lags in braces: (5,0) adds the one word 5,
// while (5,2) adds four, 5, open brace, 2, close brace.
void AppendTerm(std::vector<std::int32_t>& words, const Column& c) {
  words.push_back(c.series);
  if (c.lag == 0) return;
  words.push_back(regtoken::kOpenBrace);
  words.push_back(c.lag);
  words.push_back(regtoken::kCloseBrace);
}

// Common entry to the instrument list for the %INST functions: an empty list raises error 1408
// here. The result refers to the current list and is no copy.
const std::vector<RegressorTerm>& Instruments() {
  const std::vector<RegressorTerm>& list = InstrumentList();
  if (list.empty()) RaiseError(1408);
  return list;
}

}  // namespace

std::vector<std::int32_t> RegressorListWords(const RegressorTerm* terms, std::int32_t n) {
  std::vector<std::int32_t> words;
  for (std::int32_t i = 0; i < n; ++i) AppendTerm(words, {NumberOf(terms[i].variable), terms[i].lag});
  return words;
}

void SetRegressorTable(ValueCell& c, const RegressorTerm* terms, std::int32_t n) {
  SetTable(c, Columns(std::vector<RegressorTerm>(terms, terms + n)));
}

void SetRegressorList(ValueCell& c, const std::vector<std::int32_t>& words) { SetWords(c, words); }

// The result replaces the first argument in a[0], so each case takes what it needs from the
// arguments before it sets the cell. False means the code belongs to none of these functions and
// the cells are untouched.
bool CallRegressorTableFunction(int code, ValueCell* a) {
  switch (code) {
    case BuiltinCode("%TABLEMERGE"): case BuiltinCode("%TABLEDIFF"): {
      std::vector<Column> t1 = Table(a[0]);
      const std::vector<Column> t2 = Table(a[1]);
      std::vector<Column> out;
      if (code == BuiltinCode("%TABLEMERGE")) {
        out = t1;
        // Membership is tested against t1, not the growing result: (5,0) merged with (5,0), (5,1)
        // gives (5,0), (5,1), and a column repeated within t2 but absent from t1 is added each
        // time.
        for (const Column& c : t2)
          if (!Contains(t1, c)) out.push_back(c);
      } else {
        for (const Column& c : t1)
          if (!Contains(t2, c)) out.push_back(c);
      }
      SetTable(a[0], out);
      return true;
    }
    case BuiltinCode("%TABLEUNIQUE"): {
      std::vector<Column> out;
      // Only the series number is compared and the lag becomes 0: (5,1), (5,2), (7,0) gives (5,0),
      // (7,0), in order of first appearance.
      for (const Column& c : Table(a[0])) {
        bool seen = false;
        for (const Column& o : out) seen = seen || o.series == c.series;
        if (!seen) out.push_back({c.series, 0});
      }
      SetTable(a[0], out);
      return true;
    }
    case BuiltinCode("%TABLEFIND"): {
      const std::vector<Column> t = Table(a[0]);
      const Column wanted{a[1].value.integer, a[2].value.integer};
      // Positions count from 1, which leaves 0 to mean not found; the loop stops at the first
      // match.
      std::int32_t at = 0;
      for (std::size_t k = 0; k < t.size() && at == 0; ++k)
        if (t[k] == wanted) at = static_cast<std::int32_t>(k) + 1;
      SetInteger(a[0], at);
      return true;
    }
    case BuiltinCode("%TABLEFINDLAGS"): {
      std::vector<std::int32_t> lags;
      for (const Column& c : Table(a[0]))
        if (c.series == a[1].value.integer) lags.push_back(c.lag);
      SetWords(a[0], lags);
      return true;
    }
    case BuiltinCode("%TABLEFINDALL"): case BuiltinCode("%TABLEFINDMISS"): {
      const std::vector<Column> t1 = Table(a[0]), t2 = Table(a[1]);
      // One loop serves both functions, and wantIn picks which outcome is kept. With t1 = (5,0),
      // (5,1), (7,0) and t2 = (5,1), %TABLEFINDALL gives 2 and %TABLEFINDMISS gives 1 and 3.
      const bool wantIn = code == BuiltinCode("%TABLEFINDALL");
      std::vector<std::int32_t> at;
      for (std::size_t k = 0; k < t1.size(); ++k)
        if (Contains(t2, t1[k]) == wantIn) at.push_back(static_cast<std::int32_t>(k) + 1);
      SetWords(a[0], at);
      return true;
    }
    case BuiltinCode("%TABLEEXTRACT"): {
      const std::vector<Column> t = Table(a[0]);
      std::vector<Column> out;
      // Columns come out in the order of the positions, repeated when a position is; positions
      // outside 1 to the column count are skipped.
      for (std::int32_t p : Words(a[1]))
        if (p >= 1 && p <= static_cast<std::int32_t>(t.size())) out.push_back(t[static_cast<std::size_t>(p) - 1]);
      SetTable(a[0], out);
      return true;
    }
    case BuiltinCode("%TABLEFROMRL"): SetTable(a[0], Expanded(Words(a[0]))); return true;
    case BuiltinCode("%RLEMPTY"): SetWords(a[0], {}); return true;
    case BuiltinCode("%RLCOUNT"): {
      const std::vector<std::int32_t> w = Words(a[0]);
      SetInteger(a[0], CountRegressorList(w.data(), static_cast<std::int32_t>(w.size())));
      return true;
    }
    case BuiltinCode("%RLVERIFY"): {
      // 1 for a list the regression instructions accept, else 0.
      const std::vector<std::int32_t> w = Words(a[0]);
      SetInteger(a[0], RegressorListValid(w.data(), static_cast<std::int32_t>(w.size())) ? 1 : 0);
      return true;
    }
    case BuiltinCode("%RLCONCAT"): {
      std::vector<std::int32_t> w = Words(a[0]);
      for (std::int32_t x : Words(a[1])) w.push_back(x);
      SetWords(a[0], w);
      return true;
    }
    case BuiltinCode("%RLADDONE"): {
      std::vector<std::int32_t> w = Words(a[0]);
      w.push_back(a[1].value.integer);
      SetWords(a[0], w);
      return true;
    }
    // Both forms append one series with a single pair of braces: series 5 with lags 1 and 2
    // becomes 5, open brace, 1, 2, close brace.
    case BuiltinCode("%RLADDLAG"): case BuiltinCode("%RLADDLAGLIST"): {
      std::vector<std::int32_t> w = Words(a[0]);
      w.push_back(a[1].value.integer);
      w.push_back(regtoken::kOpenBrace);
      if (code == BuiltinCode("%RLADDLAG")) w.push_back(a[2].value.integer);
      else for (std::int32_t lag : Words(a[2])) w.push_back(lag);
      w.push_back(regtoken::kCloseBrace);
      SetWords(a[0], w);
      return true;
    }
    case BuiltinCode("%RLFROMTABLE"): {
      std::vector<std::int32_t> w;
      // Each column is written by itself, so lags of one series are not gathered into a shared
      // pair of braces.
      for (const Column& c : Table(a[0])) AppendTerm(w, c);
      SetWords(a[0], w);
      return true;
    }
    case BuiltinCode("%INSTTABLE"): {
      const std::vector<RegressorTerm>& list = Instruments();
      SetTable(a[0], Columns(list));
      return true;
    }
    case BuiltinCode("%INSTLIST"): {
      const std::vector<RegressorTerm>& list = Instruments();
      SetWords(a[0], RegressorListWords(list.data(), static_cast<std::int32_t>(list.size())));
      return true;
    }
    case BuiltinCode("%INSTXVECTOR"): {
      const std::vector<RegressorTerm>& list = Instruments();
      const std::int32_t t = a[0].value.integer;
      MATRIX* m = NewRealMatrix(storagemode::kVector);
      auto* out = static_cast<double*>(m->Dimension(static_cast<std::int32_t>(list.size()), 1));
      for (std::size_t k = 0; k < list.size(); ++k) {
        SERIES* s = list[k].variable;
        // A lag counts back from t: at t = 10 a term with lag 2 reads entry 8. A term without a
        // series has no address to read.
        const void* at = s ? s->EntryAddress(t - list[k].lag) : nullptr;
        // Used when there is no entry to read: 1 for the variable that series number 0 stands for,
        // 0 for others. A stored entry overwrites it.
        double v = s == SeriesByNumber(0) ? 1.0 : 0.0;
        if (at) std::memcpy(&v, at, sizeof v);
        out[k] = v;
      }
      SetArray(a[0], m);
      return true;
    }
    default: return false;
  }
}

}  // namespace builtin
