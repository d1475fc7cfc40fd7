/*
 * Keeps one table per label kind, where an empty table means not set.
 */
#include "graphics/settings/month_labels.h"

#include <stdexcept>

namespace {

std::vector<std::string>& Table(MonthLabelKind kind) {
  static std::vector<std::string> tables[3];
  return tables[static_cast<int>(kind)];
}

}  // namespace

void SetMonthLabels(MonthLabelKind kind, std::vector<std::string> labels) {
  // The size is checked before the assignment, so a refused list leaves the old labels in place.
  if (labels.size() != static_cast<std::size_t>(kMonthLabelCount)) throw std::logic_error("month labels must be 12");
  Table(kind) = std::move(labels);
}

const std::vector<std::string>* MonthLabels(MonthLabelKind kind) {
  // The result points at the stored table itself, so a later set or clear shows through it.
  const std::vector<std::string>& t = Table(kind);
  return t.empty() ? nullptr : &t;
}

void ClearMonthLabels() {
  for (MonthLabelKind k : {MonthLabelKind::kFull, MonthLabelKind::kShort, MonthLabelKind::kLetter}) Table(k).clear();
}
