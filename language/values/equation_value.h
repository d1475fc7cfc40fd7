#pragma once
// EQUATION: a dependent series and a list of terms (series, lag), each
// with a coefficient. Every equation the value factory makes is entered in
// the numbered equation table.
#include <cstdint>

#include "language/values/regressor_term.h"
#include "language/values/univariate.h"

class FRML;
class MATRIX;

// The lags of one part of an ARMA equation, with room for their
// coefficients, in temporary memory.
struct LagPolynomial {
  std::int32_t* lags = nullptr;
  double* weights = nullptr;
  std::int32_t count = 0;
  std::int32_t largestLag = 0;
};

class EQUATION : public Univariate {
 public:
  // Pool -1 permanent, else temporary at the current level; empty.
  static EQUATION* Create(int pool);
  static EQUATION* Construct(void* memory, int pool);

  // Undefined (term count -1), no dependent, variance 0, own series empty.
  void Reset();
  // Enters the equation in the table (once); error 501 without a table.
  void Register();
  std::int32_t Number() const { return number; }
  // Uses arrays owned elsewhere (capacity entries each) for the terms and
  // coefficients; they are never freed here.
  void LendArrays(RegressorTerm* lentTerms, double* lentCoefficients, std::int32_t lentCapacity);

  // n terms; n < 0 makes the equation undefined. Growing beyond the
  // capacity takes new arrays (coefficients NA; borrowed arrays are left
  // to their owner with warning 809).
  void SetTermCount(std::int32_t n);
  // 803 when undefined; with needCoefficients and terms, 804 when any
  // coefficient is missing or infinite.
  void CheckDefined(bool needCoefficients) const;
  // The coefficients in use: a linked VECTOR's data, else the own array.
  double* Coefficients() const;
  // Uses the VECTOR's data as the coefficients from now on (null: own).
  void LinkCoefficients(MATRIX* vector);
  void CopyCoefficientsTo(double* target) const;
  // Each term takes the source's coefficient of the same term, when any.
  void CopyMatchingCoefficients(const EQUATION& source);
  // The linked formula rebuilt from the terms and coefficients (nothing
  // without one).
  void RegenerateLinkedFrml();
  void CopyFrom(const EQUATION& source);
  // A temporary copy at the current level.
  EQUATION* Clone() const;
  // The lags of the terms on the dependent (AR) and on the moving-average
  // pseudo-series (MA), sorted, each with its own coefficient.
  void SplitArmaTerms(LagPolynomial& ar, LagPolynomial& ma) const;
  // The listing report printed to the unit "Output".
  void PrintListing() const;
  // Term i's label as estimation output shows it: "Constant", "X", "X{2}".
  static void TermLabel(const RegressorTerm& term, char* buffer, std::size_t size);

  RegressorTerm* terms = nullptr;
  double* coefficients = nullptr;
  FRML* frml = nullptr;
  std::int32_t number = 0;
  std::int32_t capacity = 0;
  std::int32_t termCount = -1;
  std::int32_t borrowed = 0;
  std::int32_t registered = 0;

 protected:
  EQUATION() = default;
  void ReleaseArrays();

 private:
  double* override_ = nullptr;
  MATRIX* overrideVector_ = nullptr;
};

class EQUATION_TEMP : public EQUATION, public ETempObject {
 public:
  EQUATION_TEMP() { MakeOwnSeries(); }
  ~EQUATION_TEMP() override;
};

class EQUATION_PERM : public EQUATION, public EPermObject {
 public:
  EQUATION_PERM() { MakeOwnSeries(); }
  ~EQUATION_PERM() override;
};

// The table: a new empty one (at every full reset); forgotten without
// deleting (its permanent equations go with permanent memory). Either way
// no equation stays selected for editing.
void ResetEquationTable();
void ForgetEquationTable();
std::int32_t EquationCount();
// Makes permanent equations "No Label(%d)" up to number n.
void EnsureEquationCount(std::int32_t n);
// A negative n is error 801 (the TO marker -32766 excepted, which gives
// null like 0); otherwise equation n, made when missing.
EQUATION* EquationByNumber(std::int32_t n);
// Series #0, "Constant"; 501 without a table, 503 when it is empty.
SERIES* ConstantSeries();
// Installs the EQUATION kind in the value factory.
void InstallEquationValues();
