#include "estimation/regressors/lag_list_print.h"

#include <algorithm>
#include <vector>

#include "core/text/format.h"
#include "language/values/series_value.h"

void PrintLagList(const RegressorTerm* terms, std::int32_t n) {
  std::vector<bool> done(static_cast<std::size_t>(n > 0 ? n : 0), false);
  std::vector<std::int32_t> lags;
  for (std::int32_t i = 0; i < n; ++i) {
    if (done[static_cast<std::size_t>(i)]) continue;
    const SERIES* series = terms[i].variable;
    lags.clear();
    for (std::int32_t j = i; j < n; ++j)
      if (terms[j].variable == series) {
        lags.push_back(terms[j].lag);
        done[static_cast<std::size_t>(j)] = true;
      }
    std::sort(lags.begin(), lags.end());
    lags.erase(std::unique(lags.begin(), lags.end()), lags.end());
    PrintOutput("%s", series ? series->DisplayName() : "");
    std::size_t k = 0;
    while (k < lags.size()) {
      std::size_t end = k;
      while (end + 1 < lags.size() && lags[end + 1] == lags[end] + 1) ++end;
      PrintOutput(k == 0 ? "%17tLag(s) %ld" : ", %ld", static_cast<long>(lags[k]));
      if (end > k) PrintOutput(" to %ld", static_cast<long>(lags[end]));
      k = end + 1;
    }
    PrintOutput("\n");
  }
}
