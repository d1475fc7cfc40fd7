#include "wizards/box_jenkins/lag_vector_text.h"

#include "language/values/list_numbers.h"

namespace {
// Options are cut at this length when written, so a long range stops here
// rather than spelling out millions of lags.
constexpr std::size_t kLagVectorTextLimit = 255;
}  // namespace

int LagListToVectorText(const std::vector<std::int32_t>& lags, std::string& text) {
  if (lags.empty()) return 0;
  text = "||";
  std::int64_t previous = 0;
  for (std::size_t i = 0; i < lags.size() && text.size() <= kLagVectorTextLimit; ++i) {
    if (lags[i] == kNumberListTo && i + 1 < lags.size()) {
      const std::int64_t end = lags[++i];
      for (std::int64_t lag = previous + 1; lag <= end && text.size() <= kLagVectorTextLimit; ++lag)
        text += std::to_string(lag) + ',';
      previous = end;
    } else if (lags[i] != kNumberListTo) {
      previous = lags[i];
      text += std::to_string(previous) + ',';
    }
  }
  if (text.back() == ',') text.pop_back();
  text += "||";
  return 1;
}
