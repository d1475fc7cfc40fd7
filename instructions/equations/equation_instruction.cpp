// EQUATION and ASSOCIATE: an equation's terms, dependent and
// coefficients.
#include <strings.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/base_read.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/table_read.h"
#include "estimation/output/regression_targets.h"
#include "instructions/equations/equation_fields.h"
#include "instructions/equations/equation_instructions.h"
#include "instructions/fields/data_units.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/matrix_value.h"
#include "language/values/regressor_list.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

// The enumeration and the declaration's option rows both expand this list, so an option's index
// and its row stay in step when one is added or moved.
#define EQUATION_OPTIONS(X) \
  X(kOptConstant, "CON", kSwitchOption, 2) \
  X(kOptAr, "AR", typeid_::kElementArrayInteger, 0) \
  X(kOptMa, "MA", typeid_::kElementArrayInteger, 0) \
  X(kOptIdentity, "IDE", kSwitchOption, 0) \
  X(kOptRegressors, "REG", kSwitchOption, 0) \
  X(kOptEntry, "ENT", typeid_::kInteger, 0) \
  X(kOptLastRegression, "LAS", kSwitchOption, 0) \
  X(kOptFrml, "FRM", typeid_::kVarFrmlReal, 0) \
  X(kOptCoeffs, "COE", typeid_::kVectorReal, 0) \
  X(kOptVariance, "VAR", typeid_::kReal, 0) \
  X(kOptEmpty, "EMP", kSwitchOption, 0)
ZOLT_OPTION_ENUM(EquationOption, EQUATION_OPTIONS);

#define ASSOCIATE_OPTIONS(X) \
  X(kAssocPermanent, "PER", kSwitchOption, 0) \
  X(kAssocCoeffs, "COE", kSwitchOption, 1) \
  X(kAssocFrml, "FRM", typeid_::kVarFrmlReal, 0) \
  X(kAssocVariance, "VAR", typeid_::kReal, 0) \
  X(kAssocResiduals, "RES", typeid_::kSeriesRealByAddress, 0) \
  X(kAssocFormat, "FOR", typeid_::kStringWord, 0) \
  X(kAssocUnit, "UNI", typeid_::kLabelWord, 0) \
  X(kAssocFree, "FRE", kSwitchOption, 0) \
  X(kAssocBinary, "BIN", kSwitchOption, 0)
ZOLT_OPTION_ENUM(AssociateOption, ASSOCIATE_OPTIONS);

// Parameter 1 is the equation for both instructions; error 403 names the instruction when it is
// left out.
EQUATION* RequiredEquation(const char* instruction) {
  auto* e = static_cast<EQUATION*>(ParameterObject(1));
  if (!e) RaiseError(403, instruction, "equation");
  return e;
}

// A three-valued switch: 0 off, 1 on, 2 left to the instruction.
int ThreeValued(int index) {
  const OptionValue& o = Interpreter().optionValues[index];
  // A negative type means the switch was written as an expression, which can only come out as on
  // or off. The value 2 is seen only in the stored form.
  if (o.type < 0) return OptionSwitch(index) ? 1 : 0;
  return static_cast<int>(o.value);
}

// The coefficients of an n-term equation from a VECTOR: n x 1 (or n x 0).
const double* VectorCoefficients(MATRIX* vector, std::int32_t n) {
  std::int32_t rows = 0, cols = 0;
  const auto* data = static_cast<const double*>(vector->GetData(&rows, &cols));
  // The pointer returned leads into the VECTOR's own storage, so callers copy from it. For a
  // 3-term equation a 3 x 2 array is refused with the sizes 3, 1, 3 and 2.
  if (rows != n || cols > 1) RaiseError(605, n, 1, rows, cols);
  return data;
}

// The n coefficients read one at a time from the unit UNIT= (default DATA)
// in the format FREE, BINARY or FORMAT= names; the ends of lines are passed
// over. False when the unit gives no data (interactive runs may cancel
// it); error 1839 with the 0-based index of a value that is missing or
// not a number.
bool ReadCoefficientsFromUnit(std::vector<double>& out, std::int32_t n) {
  const std::string formatText = OptionGiven(kAssocFormat) ? OptionWord(kAssocFormat) : std::string();
  // FREE outranks BINARY, and both outrank FORMAT=, whose text is parsed only when neither switch
  // is on.
  const int code = OptionSwitch(kAssocFree)     ? kFormatFree
                   : OptionSwitch(kAssocBinary) ? kFormatBinary
                                                : ParseFormatKeyword(formatText.c_str());
  if (code != kFormatCDF && code != kFormatTSD && code != kFormatFree && code != kFormatBinary &&
      code != kFormatFortran)
    ReportUnknownFormat(formatText.c_str());
  const std::string unitName = OptionGiven(kAssocUnit) ? OptionWord(kAssocUnit) : std::string("DATA");
  // The instruction input gives its coefficients on a supplementary card.
  if (strcasecmp(unitName.c_str(), "INPUT") == 0 ||
      UnitIsInputSource(UnitTable::FindUnit(unitName.c_str(), UnitTable::kCreate)->IoUnit()))
    RaiseError(1837);
  std::unique_ptr<EBaseRead> base(RequireDataReader(code, formatText.c_str()));
  // Reading value by value needs the table reader's interface, so a reader of another kind is
  // refused. The pointer is borrowed: base keeps ownership until the function returns.
  auto* reader = dynamic_cast<ETableRead*>(base.get());
  if (!reader) RaiseError(1551, "Reading", formatText);
  UNIT* unit = OpenDataUnit(unitName, FormatIsBinary(code) ? unitmode::kBinary : 0, code);
  if (!unit) return false;
  if (code == kFormatFortran) reader->SetSpecification(formatText.c_str());
  reader->SetUnit(unit);
  if (!reader->RestartItems()) return false;
  out.assign(static_cast<std::size_t>(n), 0.0);
  // k moves on only when a value is stored. With n = 3 and the values 1 2 on one line and 3 on the
  // next, the end of the first line leaves k at 2 and the 3 still becomes the last coefficient.
  for (std::int32_t k = 0; k < n;) {
    double value = 0.0;
    const int status = reader->ReadReal(value);
    if (status == kItemEndOfLine) {
      reader->NextLine();
      continue;
    }
    if (status != kItemRead || IsNA(value)) RaiseError(1839, static_cast<long>(k));
    out[static_cast<std::size_t>(k++)] = value;
  }
  return true;
}

}  // namespace

// A linked formula follows the equation's new coefficients.
constexpr InstructionDeclaration kEquationDeclaration{kCodeEquation,
                                                      "EQUATION",
                                                      {typeid_::kEquationByAddress, typeid_::kSeriesRealByAddress,
                                                       typeid_::kElementArrayInteger, typeid_::kElementArrayInteger},
                                                      ZOLT_OPTION_ROWS(EQUATION_OPTIONS),
                                                      {{"MOR", "REG"}}};

// Defines the equation anew: the lags and the regressor card are gathered into one term list,
// which then replaces the equation's terms, and the linked formula, coefficients and variance
// follow. Only LASTREG takes another path.
void ExecuteEQUATION() {
  EQUATION* e = RequiredEquation("EQUATION");
  auto* dependent = static_cast<SERIES*>(ParameterObject(2));
  // The last regression supplies the whole equation, and a dependent variable given here overrides
  // its own. The remaining options are not looked at.
  if (OptionSwitch(kOptLastRegression)) {
    LoadLastRegressionIntoEquation(e);
    if (dependent) e->dependent = dependent;
    return;
  }
  // The AR= and MA= options take precedence over parameters 3 and 4. An INTEGER 2 means lags 1 and
  // 2, an array only the lags it lists.
  const std::vector<std::int32_t> ar = OptionGiven(kOptAr) ? OptionLags(kOptAr) : ParameterLags(3);
  const std::vector<std::int32_t> ma = OptionGiven(kOptMa) ? OptionLags(kOptMa) : ParameterLags(4);
  const bool empty = OptionSwitch(kOptEmpty);
  const bool arma = !ar.empty() || !ma.empty();

  std::int32_t regressorCount = 0;
  RegressorTerm* regressors = nullptr;
  // The card is read when REGRESSORS asks for it, or when there are no ARMA lags and the terms
  // could come from nowhere else. EMPTY prevents the read in both cases, leaving a null pointer
  // and a count of 0, which insert as no terms.
  if (!empty && (OptionSwitch(kOptRegressors) || !arma))
    regressors = ReadRegressorCard(regressorCount, OptionGiven(kOptEntry) ? OptionInteger(kOptEntry) : 0);
  const int constant = ThreeValued(kOptConstant);
  // Left undecided, the constant is added only to an equation with ARMA lags; one defined by its
  // card alone has the constant only if the card lists it. EMPTY overrides even an explicit
  // request.
  const bool intercept = !empty && (constant == 1 || (constant == 2 && arma));

  std::vector<RegressorTerm> terms;
  // The order is constant, lags of the dependent variable, regressors, moving-average lags, and a
  // COEFFS vector must follow it. A constant, AR=2, one regressor and MA=1 make five terms, with
  // the regressor's coefficient fourth.
  if (intercept) terms.push_back({ConstantSeries(), 0});
  for (std::int32_t lag : ar) terms.push_back({dependent, lag});
  terms.insert(terms.end(), regressors, regressors + regressorCount);
  SERIES* movingAverage = SeriesByNumber(kMovingAverageSeries);
  for (std::int32_t lag : ma) terms.push_back({movingAverage, lag});

  const auto n = static_cast<std::int32_t>(terms.size());
  // The count is set before the terms and coefficients are filled, since n items are then written
  // to each.
  e->SetTermCount(n);
  std::copy(terms.begin(), terms.end(), e->terms);
  e->dependent = dependent;
  e->identity = OptionSwitch(kOptIdentity) ? 1 : 0;
  // Set before the coefficients so that RegenerateLinkedFrml works on the formula named by this
  // instruction. Without FRML= the link is cleared.
  e->frml = static_cast<FRML*>(OptionObject(kOptFrml));
  if (auto* vector = static_cast<MATRIX*>(OptionObject(kOptCoeffs))) {
    const double* data = VectorCoefficients(vector, n);
    std::copy(data, data + n, e->Coefficients());
    e->RegenerateLinkedFrml();
  }
  // Without VARIANCE= the variance returns to 0, whatever the equation held before.
  e->variance = OptionReal(kOptVariance, 0.0);
}

constexpr InstructionDeclaration kAssociateDeclaration{
    kCodeAssociate,
    "ASSOCIATE",
    {typeid_::kEquation, typeid_::kVectorReal, typeid_::kLabelWord, typeid_::kLabelWord},
    ZOLT_OPTION_ROWS(ASSOCIATE_OPTIONS),
    {}};

// Changes parts of an equation already defined, leaving its terms alone. Variance, residuals and
// formula change only when their options are given. The coefficients then come from a VECTOR, a
// supplementary card or a data unit, in that order of preference.
void ExecuteASSOCIATE() {
  EQUATION* e = RequiredEquation("ASSOCIATE");
  e->CheckDefined(false);
  if (OptionGiven(kAssocVariance)) e->variance = OptionReal(kAssocVariance, 0.0);
  if (auto* residuals = static_cast<SERIES*>(OptionObject(kAssocResiduals))) e->CopySeriesFrom(residuals);
  if (OptionGiven(kAssocFrml)) e->frml = static_cast<FRML*>(OptionObject(kAssocFrml));
  // COEFFS is on unless switched off, in which case the coefficients, their link and the formula's
  // text are left as they are.
  if (!OptionSwitch(kAssocCoeffs)) return;

  const std::int32_t n = e->termCount;
  // An earlier link to a VECTOR is dropped whichever source follows; only PERMANENT with a VECTOR
  // makes a new one.
  e->LinkCoefficients(nullptr);
  if (auto* vector = static_cast<MATRIX*>(ParameterObject(2))) {
    const double* data = VectorCoefficients(vector, n);
    std::copy(data, data + n, e->Coefficients());
    // A temporary VECTOR goes with the instruction: only its values stay.
    if (OptionSwitch(kAssocPermanent) && !vector->IsTemporary()) e->LinkCoefficients(vector);
  } else if (!OptionSwitch(kAssocFree) && !OptionSwitch(kAssocBinary) && !OptionGiven(kAssocFormat)) {
    std::int32_t count = 0;
    const auto* values = static_cast<const double*>(ReadSupplementaryCard(n, count, typeid_::kReal, false));
    // The copy is bounded by both counts: three values for four terms set the first three
    // coefficients and leave the fourth as it was.
    std::copy(values, values + std::min(count, n), e->Coefficients());
  } else {
    std::vector<double> values;
    // Values gather in a local vector first, so a read that stops at the third one has not altered
    // the first two coefficients. When the unit gives no data, the instruction ends without
    // regenerating the formula.
    if (!ReadCoefficientsFromUnit(values, n)) return;
    std::copy(values.begin(), values.end(), e->Coefficients());
  }
  // Comes last, once the coefficients from whichever source are in place and FRML= has set its
  // link.
  e->RegenerateLinkedFrml();
}
