// CDF: the significance level of a statistic the user gives, for the F, t,
// chi-square and normal distributions.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/regression_instructions.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/integer_parameter.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/parameter_field.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/distributions/f_distribution.h"
#include "numerics/distributions/student_t.h"
#include "numerics/special/normal_distribution.h"

namespace {

#define CDF_OPTIONS(X) \
  X(kCdfPrint, "PRI", kSwitchOption, 1) \
  X(kCdfTitle, "TIT", typeid_::kString, 0)
ZOLT_OPTION_ENUM(CdfOption, CDF_OPTIONS);

}  // namespace

constexpr InstructionDeclaration kCdfDeclaration{
    kCodeCdf,
    "CDF",
    {typeid_::kLabelWord, typeid_::kReal, typeid_::kInteger, typeid_::kInteger},
    ZOLT_OPTION_ROWS(CDF_OPTIONS),
    {}};

// Each branch checks the degrees of freedom it needs, gets the level from a tail function and
// prints its own line. The statistic and the level are published after the switch, with PRINT or
// without.
void ExecuteCDF() {
  if (!FieldGiven(1) || !FieldGiven(2)) RaiseError(403, "CDF", "distribution and statistic");
  std::string name = ParameterText(1);
  // toupper is defined for unsigned char values and EOF, so the parameter type keeps a negative
  // char from reaching it.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  static const char* const kKeys[] = {"FTE", "TTE", "CHI", "NOR"};
  int which = -1;
  // The first three letters decide: ttest becomes TTEST, matches TTE and gives 1. A name shorter
  // than three letters matches none and ends in error 404.
  for (int i = 0; i < 4 && which < 0; ++i)
    if (name.compare(0, 3, kKeys[i]) == 0) which = i;
  if (which < 0) RaiseError(404, name, "FTEST,TTEST,CHISQR,NORMAL");

  double x = RealParameter(2, NAValue);
  // A missing statistic is taken as 0, and is printed and published as 0.
  if (IsNA(x)) x = 0.0;
  const bool print = OptionSwitch(kCdfPrint);
  if (print && OptionWritten(kCdfTitle)) PrintOutput("\n%s\n", OptionText(kCdfTitle));
  double level = 0.0;
  switch (which) {
    case 0: {
      // The F distribution is the one case that needs both degrees. Both are printed, but %NDFTEST
      // receives d1 alone.
      if (!FieldGiven(3) || !FieldGiven(4)) RaiseError(403, "CDF FTEST", "degree1 and degree2");
      const std::int32_t d1 = IntegerParameter(3, 0), d2 = IntegerParameter(4, 0);
      level = FTestTail(x, d1, d2);
      if (print) PrintOutput("F(%ld,%ld)=%13.5lg with Significance Level %9.8lf\n", d1, d2, x, level);
      SetReservedScalar("%NDFTEST", &d1);
      break;
    }
    case 1: {
      if (!FieldGiven(3)) RaiseError(403, "CDF TTEST", "degree1");
      const std::int32_t d1 = IntegerParameter(3, 0);
      level = TTestTwoTailed(x, d1);
      if (print) PrintOutput("t(%ld)=%11.6lg with Significance Level %9.8lf\n", d1, x, level);
      SetReservedScalar("%NDFTEST", &d1);
      break;
    }
    case 2: {
      if (!FieldGiven(3)) RaiseError(403, "CDF CHISQR", "degree1");
      const std::int32_t d1 = IntegerParameter(3, 0);
      level = ChiSquaredTail(x, d1);
      if (print) PrintOutput("Chi-Squared(%ld)=%14.6lg with Significance Level %9.8lf\n", d1, x, level);
      SetReservedScalar("%NDFTEST", &d1);
      break;
    }
    default: {
      double cdf = 0.0, tail = 0.0;
      // The tail is taken at the absolute value and doubled for a two-sided level: 1.96 and -1.96
      // both give about 2 x 0.025 = 0.05. The printed statistic keeps its sign. There are no
      // degrees of freedom, so this branch does not set %NDFTEST.
      NormalCdfPair(std::fabs(x), &cdf, &tail);
      level = 2.0 * tail;
      if (print) PrintOutput("Normal Statistic = %11.6lg with Significance Level %9.8lf\n", x, level);
      break;
    }
  }
  SetReservedScalar("%CDSTAT", &x);
  SetReservedScalar("%SIGNIF", &level);
}
