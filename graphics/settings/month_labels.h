#pragma once
// The month labels GRPARM sets for date axes (CML full names, SML short
// names, LML one letter): twelve texts each, or none, and then the date
// axis uses its own names. A session reset clears them.
#include <string>
#include <vector>

enum class MonthLabelKind : int { kFull = 0, kShort = 1, kLetter = 2 };

inline constexpr int kMonthLabelCount = 12;

// Replaces the table; the labels must be twelve.
void SetMonthLabels(MonthLabelKind kind, std::vector<std::string> labels);
// The twelve labels, or null when the table is not set.
const std::vector<std::string>* MonthLabels(MonthLabelKind kind);
void ClearMonthLabels();
