#pragma once
// The report of the standard estimation output and its writers, in the
// order an estimation instruction calls them: header, standard-error line,
// summary block (dependent line, fit sums, observation lines, function
// value, statistics, log likelihood, J-specification, Durbin-Watson, Q),
// then the coefficient table.
#include <cstdint>
#include <string>

#include "core/report/spread_report.h"

struct RegWork;
struct EntryRange;
struct SampleRange;
class SERIES;

// The degrees-of-freedom row of REGOUT::WriteObservationLines.
namespace degreesrow {
inline constexpr int kDegreesRow = 0;
inline constexpr int kNoDegreesRow = 1;
// The row without the check: MAXIMIZE maximises any sum over entries,
// which need not outnumber its parameters.
inline constexpr int kDegreesRowUnchecked = 2;
}  // namespace degreesrow

// Bits of REGOUT::WriteSummary.
namespace summarybits {
inline constexpr std::int32_t kDependent = 0x01;
inline constexpr std::int32_t kObservations = 0x02;
inline constexpr std::int32_t kFitSums = 0x04;
inline constexpr std::int32_t kStatistics = 0x08;
inline constexpr std::int32_t kDurbinWatson = 0x10;
inline constexpr std::int32_t kNoDegrees = 0x20;
inline constexpr std::int32_t kJSpecification = 0x40;
inline constexpr std::int32_t kFunctionValue = 0x80;
inline constexpr std::int32_t kLogLikelihood = 0x100;
}  // namespace summarybits

// Why a row of the coefficient table can have a standard error of 0
// (warning 3321 names the rows and the reason).
namespace zerorow {
inline constexpr const char* kCollinear =
    "the regression drops it as collinear with the other regressors (a column of zeros included): it is not "
    "estimated";
inline constexpr const char* kNoEffect =
    "it sits on a bound its NONLIN constraint sets, the objective does not change with it (a parameter that drops "
    "out of the model), or it moves with other parameters so that the data cannot tell them apart";
inline constexpr const char* kAbsorbed =
    "the fixed effects absorb it (it does not vary within the groups they remove), or it is collinear with the other "
    "regressors: it is not estimated";
inline constexpr const char* kDifferenced =
    "first differences remove it (it does not change within an individual), or it is collinear with the other "
    "regressors: it is not estimated";
inline constexpr const char* kRestricted =
    "the restrictions fix it, or it is collinear with the other regressors";
inline constexpr const char* kNoResidualEffect =
    "it sits on a bound its NONLIN constraint sets, the residuals do not change with it (a parameter that drops out "
    "of the formula), or its derivatives move with other parameters' so that the data cannot tell them apart";
}  // namespace zerorow

// The description of a coefficient table; GARCH output overrides the row
// heading.
class REGTABLEOUTPUT {
 public:
  virtual ~REGTABLEOUTPUT() = default;
  // Nonzero when it wrote a heading that must precede row `row` (text
  // into buffer, 256 bytes).
  virtual int RowHeading(std::int32_t row, char* buffer);

  const double* coefficients = nullptr;
  const double* covariance = nullptr;  // packed
  double* stdErrorOut = nullptr;
  double scale = 1.0;
  const std::int32_t* indexMap = nullptr;  // row i shows term map[i]; null identity
  const char* labels = nullptr;            // 33 bytes each
  SERIES* dependent = nullptr;
  std::int32_t rowCount = 0;
  std::int32_t degreesOfFreedom = 0;
  std::int32_t trailingRows = 0;
  std::int32_t testDistribution = 1;
  std::int32_t noOutput = 0;
  std::int32_t hasCovariance = 0;
  const char* zeroRowReason = zerorow::kCollinear;
};

class REGOUT : public SPREADREPORT_TEMP {
 public:
  explicit REGOUT(int printFlag) : SPREADREPORT_TEMP(1), printFlag_(printFlag) {}
  int PrintFlag() const { return printFlag_; }

  void WriteHeader(RegWork& w, int printFlag, const char* title, const char* method);
  // The line naming the standard errors: the robust or clustered kind when
  // one was requested, else `classical` when the model's own are not the
  // classical ones (nothing when it is null).
  void WriteStdErrorType(const RegWork& w, const char* classical = nullptr);
  void WriteSummary(RegWork& w, const double* residuals, const double* dependentData, std::int32_t flags);
  void WriteDependentLine(const RegWork& w, std::int32_t flags);
  // The range, usable and skipped counts and, unless `degrees` is
  // kNoDegreesRow, the degrees of freedom: with kDegreesRow
  // NoteNoDegreesOfFreedom when none are left, error 3211 when there are
  // more parameters than observations.
  void WriteObservationLines(RegWork& w, const EntryRange& range, int degrees);
  // A fit of as many parameters as its `count` observations: warning 3440
  // (once a report), and its coefficient tables leave the standard errors
  // of 0 that such a fit gives without warning 3321, whose reasons are
  // not theirs.
  void NoteNoDegreesOfFreedom(std::int32_t count);
  void WriteFunctionValue(const RegWork& w);
  void WriteStatistics(RegWork& w);
  void WriteLogLikelihood(const RegWork& w);
  void WriteJSpecification(RegWork& w);
  void WriteDurbinWatson(const double* residuals, const SampleRange& range);
  void WriteLjungBoxQ(const double* residuals, const SampleRange& range, std::int32_t armaCount);
  void WriteHausmanTest(double statistic, std::int32_t degrees);
  void WriteCoefficientTable(REGTABLEOUTPUT& table);

  // One summary row: label over columns 0-1, the value at column 2 in
  // format index 0 "%12.4lg", 1 and 2 "%10.7lf", 3 "%12.4lg".
  void AddStatLine(double value, const char* label, int formatIndex);
  void AddStatLineWithFormat(double value, const char* label, const char* format);
  void AddIntegerLine(std::int32_t value, const char* label);
  // A title row across the report.
  void AddTitleRow(const char* text);
  // One title row per line of the text.
  void AddTextLines(const char* text);

 private:
  int printFlag_;
  // The rows warning 3321 last named, so that the tables of a system's
  // equations with the same regressors warn once.
  std::string zeroRowsWarned_;
  bool exactFit_ = false;
};

// Fit sums over the range: RSS, residual, dependent sums (weighted), the
// log of the spread weights, then degrees of freedom and SEESQ.
void ComputeFitSums(RegWork& w, const double* residuals, const double* dependentData, const EntryRange& range);
// Copies the record's table fields into the descriptor.
void FillRegTableOutput(const RegWork& w, REGTABLEOUTPUT& table);
// Ends a standard report: the coefficient table filled from the record,
// then, when `print`, the columns fitted and the report shown.
void FinishCoefficientReport(REGOUT* report, const RegWork& w, REGTABLEOUTPUT& table, bool print);
void FinishCoefficientReport(REGOUT* report, const RegWork& w, bool print);
