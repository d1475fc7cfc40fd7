#pragma once
// The last step of every test on the last regression: a Wald statistic
// turned into its F or chi-square form, printed on one line and published
// as %CDSTAT, %SIGNIF and %NDFTEST.
#include <cstdint>
#include <string>

#include "language/statements/instruction_declaration.h"

// The option rows every test instruction has first, in this order.
#define TEST_STATISTIC_OPTIONS(X)       \
  X(kPrint, "PRI", kSwitchOption, 1)    \
  X(kTitle, "TIT", typeid_::kString, 0) \
  X(kScale, "SCA", kSwitchOption, 1)    \
  X(kForm, "FOR", kChoiceOption, 0, "F CHI")
namespace testoption {
ZOLT_OPTION_ENUM(Leading, TEST_STATISTIC_OPTIONS);
inline constexpr int kLeadingCount = ZOLT_OPTION_COUNT(TEST_STATISTIC_OPTIONS);
}  // namespace testoption

// The TITLE option's text, empty when not given.
std::string TestTitle();
// True when the current test instruction reports in the F form (FOR, else
// SCA with small-sample statistics of the last regression).
bool TestUsesFForm();
// The factor that makes the stored covariance of the last regression the
// covariance of the estimates: SEESQ after a small-sample fit, else 1.
double StoredCovarianceScale();

// Prints and publishes the test of `count` hypotheses whose inverted
// covariance had rank `rank`. wald is d' V^-1 d with V the stored
// covariance; sign is that of the single difference. A title (when not
// empty) goes first while printing.
void PrintTestStatistic(const std::string& title, double wald, double sign, std::int32_t count,
                        std::int32_t rank);
