/*
 * Turns typed regressor text such as X{1 to 4} into records of series, lag and item number, and
 * formats items back into that notation. ParseText reads each name, hands the inside of its braces
 * to ParseLagList and passes the result through AddLagList to AddLag. The base list holds just the
 * item numbers 0 to k-1; series and lags stay in records_, tied to them by that number. Removing
 * an item marks its records with -1, and Renumber then closes the gap.
 */
#include "wizards/framework/regress_items.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>

#include "core/app/window_requests.h"
#include "core/messages/numbered_alert.h"
#include "gui/framework/string_array.h"
#include "language/values/list_numbers.h"
#include "language/values/series_value.h"
#include "wizards/framework/series_lists.h"

namespace {

// A range that runs backwards (start, end).
constexpr int kBackwardsLagRange = 509;

bool IsLagBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int RefuseLagToken(const char* message, int offset, int* errorPosition) {
  Requests().Alert(message);
  if (errorPosition) *errorPosition = offset;
  return 0;
}

}  // namespace

int ParseLagList(const char* text, std::vector<std::int32_t>& lags, int* errorPosition) {
  lags.clear();
  const char* p = text ? text : "";
  int tokens = 0, lastTo = -1000;
  bool lastWasTo = false;
  while (*p) {
    while (IsLagBlank(*p)) ++p;
    if (!*p) break;
    const char* token = p;
    while (*p && !IsLagBlank(*p)) ++p;
    const std::string word(token, p);
    const int offset = static_cast<int>(token - text);
    if (word.size() == 2 && std::toupper(static_cast<unsigned char>(word[0])) == 'T' &&
        std::toupper(static_cast<unsigned char>(word[1])) == 'O') {
      // A TO needs a token before it, and two TOs must be at least three tokens apart, so that no
      // number serves both. In 1 TO 4 TO 6 they are tokens 1 and 3, and the second is refused; in
      // 1 TO 4 5 TO 8 they are tokens 1 and 4, which passes.
      if (tokens == 0 || tokens - lastTo < 3) return RefuseLagToken("Improperly positioned TO", offset, errorPosition);
      lastTo = tokens;
      lags.push_back(kNumberListTo);
      lastWasTo = true;
    } else {
      if (!(std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '+' || word[0] == '-'))
        return RefuseLagToken(
            "Need numbers or 'TO' separated by spaces\nThis wizard will not accept variables or expressions", offset,
            errorPosition);
      const auto value = static_cast<std::int32_t>(std::strtol(word.c_str(), nullptr, 10));
      // A range must run forwards: it expands into the lags between.
      if (lastWasTo && lags.size() >= 2 && value < lags[lags.size() - 2]) {
        ShowNumberedAlert(kBackwardsLagRange, static_cast<long>(lags[lags.size() - 2]), static_cast<long>(value));
        if (errorPosition) *errorPosition = offset;
        return 0;
      }
      lags.push_back(value);
      lastWasTo = false;
    }
    ++tokens;
  }
  if (lastWasTo) return RefuseLagToken("TO triple not finished", 0, errorPosition);
  return 1;
}

void RegressItemList::Clear() {
  records_.clear();
  Resize(0, 0);
}

// Searches the records not removed: a lag the series already has is dropped, a new lag joins its
// item, and an unlisted series opens an item at the end. X{1} Y X{2} thus gives two items, X with
// lags 1 and 2, then Y.
void RegressItemList::AddLag(SERIES* series, std::int32_t lag) {
  int item = -1;
  for (const Record& r : records_) {
    if (r.item < 0 || r.series != series) continue;
    if (r.lag == lag) return;
    item = r.item;
  }
  if (item >= 0) {
    records_.push_back({series, lag, item});
    return;
  }
  // The item numbers are dense already: a new one comes after the last.
  const int k = Count();
  records_.push_back({series, lag, k});
  Resize(k + 1, 1);
  SetItem(k, k);
}

void RegressItemList::AddLagList(SERIES* series, const std::vector<std::int32_t>& lags) {
  for (const std::int32_t lag : ExpandNumberList(lags.data(), static_cast<int>(lags.size()))) AddLag(series, lag);
}

// Appends to the records, numbering on from the highest item. The first pair opens an item even
// for a series listed already, and a series that returns after another gets a second item: A, A,
// B, A on an empty list become 0, 0, 1, 2.
void RegressItemList::SetFromPairs(const std::vector<std::pair<SERIES*, std::int32_t>>& pairs) {
  int last = -1;
  for (const Record& r : records_) last = std::max(last, r.item);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i == 0 || pairs[i].first != pairs[i - 1].first) ++last;
    records_.push_back({pairs[i].first, pairs[i].second, last});
  }
  Renumber();
}

void RegressItemList::RemoveItems(int all) {
  for (int i = 0; i < Count(); ++i) {
    if (!all && !IsSelected(i)) continue;
    const auto item = static_cast<int>(GetValue(i));
    for (Record& r : records_)
      if (r.item == item) r.item = -1;
  }
  Renumber();
}

void RegressItemList::Renumber() {
  // The map keeps its keys ascending, so the order survives: items 0, 2, 5 become 0, 1, 2.
  std::map<int, int> dense;
  for (const Record& r : records_)
    if (r.item >= 0) dense.emplace(r.item, 0);
  int k = 0;
  for (auto& [item, number] : dense) number = k++;
  for (Record& r : records_)
    if (r.item >= 0) r.item = dense[r.item];
  Resize(k, 0);
  for (int i = 0; i < k; ++i) SetItem(i, i);
}

// Lags are written in the order added, not sorted: 1, 2, 3, 4, 12 give {1 to 4 12}, while 3, 1, 2
// give {3 1 2}. Lag 0 alone is written without braces, which ParseText reads back as lag 0.
std::string RegressItemList::FormatItemText(int item) const {
  std::string text;
  std::vector<std::int32_t> lags;
  for (const Record& r : records_) {
    if (r.item != item) continue;
    if (text.empty()) text = r.series ? r.series->DisplayName() : "";
    lags.push_back(r.lag);
  }
  if (lags.empty() || (lags.size() == 1 && lags[0] == 0)) return text;
  if (std::all_of(lags.begin(), lags.end(), [](std::int32_t lag) { return lag == 0; })) return text;
  text += '{';
  for (std::size_t i = 0; i < lags.size();) {
    std::size_t j = i;
    while (j + 1 < lags.size() && lags[j + 1] == lags[j] + 1) ++j;
    const bool lastRun = j + 1 == lags.size();
    const std::size_t length = j - i + 1;
    char run[64];
    if (length >= 3) std::snprintf(run, sizeof run, "%d to %d", lags[i], lags[j]);
    else if (length == 2) std::snprintf(run, sizeof run, "%d %d", lags[i], lags[j]);
    else std::snprintf(run, sizeof run, "%d", lags[i]);
    text += run;
    text += lastRun ? '}' : ' ';
    i = j + 1;
  }
  return text;
}

void RegressItemList::AppendTextsTo(StringArray& texts) const {
  for (int i = 0; i < Count(); ++i) texts.Add(FormatItemText(static_cast<int>(GetValue(i))).c_str());
}

int RegressItemList::ParseText(const char* text, int* errorPosition) {
  Clear();
  const char* p = text ? text : "";
  for (;;) {
    while (IsLagBlank(*p)) ++p;
    if (!*p) return 1;
    SERIES* series = CheckSeriesIdentifier(ReadListFieldName(p).c_str());
    if (!series) {
      if (errorPosition) *errorPosition = static_cast<int>(p - text);
      return 0;
    }
    // The brace must follow the name directly. After a blank, the name alone is added with lag 0
    // and the brace is taken as the start of the next name.
    if (*p == '{') {
      const char* close = std::strchr(p, '}');
      const int brace = static_cast<int>(p - text);
      if (!close) return RefuseLagToken("{ is Never Closed", brace, errorPosition);
      const std::string inside(p + 1, close);
      int lagError = 0;
      if (!ParseLagList(inside.c_str(), scratchLags_, &lagError)) {
        // lagError counts from inside the braces: in X{1 abc} the brace is at 1 and the bad token
        // at 2 inside, so the position is 1 + 1 + 2 = 4.
        if (errorPosition) *errorPosition = brace + 1 + lagError;
        return 0;
      }
      AddLagList(series, scratchLags_);
      p = close + 1;
    } else {
      AddLag(series, 0);
    }
  }
}
