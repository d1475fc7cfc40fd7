#pragma once
// MODEL: an ordered collection of equations and formulas solved, forecast
// or simulated together, with an optional covariance matrix of the shocks
// ("Model CV") and optional error-correction terms. Every model the value
// factory makes is entered in the numbered model list.
#include <cstdint>

#include "core/memory/eobject.h"

class EQUATION;
class FRML;
class MATRIX;
class SERIES;
class TermList;

namespace memberkind {
inline constexpr std::int32_t kEquation = 0;
inline constexpr std::int32_t kFrml = 1;
}  // namespace memberkind

struct ModelMember {
  void* object;     // EQUATION or FRML
  SERIES* result;   // the series written after the member in GROUP, or null
  std::int32_t kind;
};

class MODEL : public virtual EObject {
 public:
  static MODEL* Create(int pool);
  static MODEL* Construct(void* memory, int pool);

  // No members, no covariance, no error correction, not registered.
  void Reset();
  void Register();
  std::int32_t EquationCount() const { return memberCount; }
  // Error 1553 for a negative count.
  void SetMemberCount(std::int32_t n);
  // An index outside 0..count-1 appends. A permanent model keeps a
  // permanent copy of a temporary equation or formula.
  void SetEquation(std::int32_t index, EQUATION* equation, SERIES* result);
  void SetFormula(std::int32_t index, FRML* frml, SERIES* result);
  void AppendModel(const MODEL& other);
  // Members, covariance and error-correction terms of the source; the
  // model keeps its own place in the model list.
  void CopyFrom(const MODEL& source);
  // Member index's equation, null for a formula; error 1553 out of range.
  EQUATION* GetEquation(std::int32_t index) const;
  // Member index's dependent series, null when it has none.
  SERIES* Dependent(std::int32_t index) const;
  void PrintListings() const;

  // A temporary copy of "Model CV", null when none.
  MATRIX* GetCovariance() const;
  // Copies the matrix into "Model CV" (made in the model's pool when
  // missing); null forgets the covariance.
  void SetCovarianceData(const MATRIX* matrix);
  void SetCovarianceData(const double* packed, std::int32_t n);

  // Temporary RECTANGULAR[REAL] views (n = member count).
  MATRIX* GetCoefficients() const;              // k x n, padded with zeros
  void SetCoefficients(MATRIX* matrix);         // 601, 605
  std::int32_t MaxLagOfDependents() const;
  MATRIX* LagSums() const;                      // n x n: I - sum of lag matrices
  MATRIX* LagMatrix(std::int32_t lag) const;    // n x n
  MATRIX* Alpha() const;                        // n x r loadings
  // (n p) x (n p) companion of the lags 1..p on the dependents; terms on a
  // dependent at lag 0 have no place in it and are left out.
  MATRIX* Companion() const;
  // The largest squared modulus of the companion's eigenvalues.
  double LargestRoot() const;
  // The coefficient count of equation member i (its terms, plus r - n with
  // error-correction terms).
  std::int32_t CoefficientCount(std::int32_t i) const;
  // Every (variable, lag) of the equation members with coefficient 0, the
  // dependents at lag 0 on request, and the lagged cointegrating terms;
  // returns the count.
  std::int32_t CollectTerms(TermList& list, bool withDependents) const;
  // A new temporary model in levels form (error-correction terms
  // substituted).
  MODEL* SubstituteErrorCorrection() const;

  std::int32_t memberCount = 0;
  std::int32_t registered = 0;
  std::int32_t number = 0;
  ModelMember* members = nullptr;
  MATRIX* covariance = nullptr;
  std::int32_t errorCorrection = 0;
  std::int32_t errorCorrectionCount = 0;
  EQUATION** errorCorrectionEquations = nullptr;
  std::int32_t start = -32766;
  std::int32_t end = -32766;

 protected:
  MODEL() = default;
  void ReleaseMembers();

 private:
  std::int32_t memberCapacity_ = 0;
  // Index of the dependent that is the series, or -1.
  std::int32_t DependentIndex(const SERIES* series) const;
  // Coefficient of term j of equation i by the skipping rule of
  // error-correction models; false when the term has none.
  template <class F>
  void ForEachDependentTerm(F f) const;
};

class MODEL_TEMP : public MODEL, public ETempObject {
 public:
  ~MODEL_TEMP() override;
};

class MODEL_PERM : public MODEL, public EPermObject {
 public:
  ~MODEL_PERM() override;
};

// For each member the series-table number of its dependent (-32765 when
// none), into out (count entries).
void DependentSeriesNumbers(const MODEL& model, std::int32_t* out);
// The 16-character name of member index's dependent; empty out of range or
// without a dependent.
void MemberLabel(const MODEL& model, std::int32_t index, char* buffer);
// 1-based index of the first member whose dependent is the series, 0 when none.
std::int32_t MemberIndexOfDependent(const MODEL& model, const SERIES* series);
// The largest coefficient count of the equation members; their sum in total.
std::int32_t MaxCoefficientCount(const MODEL& model, std::int32_t& total);
// A temporary array of r new equations, each cointegrating equation with
// its dependent moved to the right (coefficient -1).
EQUATION** ErrorCorrectionEquations(const MODEL& model);
// One cointegrating equation so prepared (803/804 when undefined).
EQUATION* PrepareCointegratingEquation(const MODEL& model, const EQUATION& equation);

void ResetModelList();
void ForgetModelList();
std::int32_t ModelCount();
MODEL* ModelByNumber(std::int32_t n);
void InstallModelValues();
