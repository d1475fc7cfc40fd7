#pragma once
// FRML: a compiled formula evaluated at an entry, with an optional
// dependent series. Written by the user (FRML f = expression) or made as
// the linear combination of an equation's terms.
#include <cstdint>

#include "language/expressions/expression_block.h"
#include "language/values/regressor_term.h"
#include "language/values/univariate.h"

class MATRIX;

class FRML : public Univariate {
 public:
  static FRML* Create(int pool);
  static FRML* Construct(void* memory, int pool);

  // No code, no dependent, variance 0; formulas of the element type.
  void Init(int elementType);
  bool HasCode() const { return codeLength_ > 0; }
  // The formula's block, run without a temporary level of its own (the
  // caller's evaluation has one); error 903 without code.
  ExpressionBlock Block() const;
  void ClearCode();
  // Code, dependent, variance, flags and name of the source.
  void CopyFrom(const FRML& source);
  // Copies a compiled block of n words as the code.
  void SetCode(const std::int32_t* block, std::int32_t n);
  // Binds the locals and parameters of the running procedure that the code
  // refers to: the formula keeps a frame of its own holding their objects
  // and copies of their scalar values (the procedure's frame goes with the
  // call).
  void BindFrame(const std::int32_t* frame);
  // That frame, to run the code with; null when the code refers to none.
  std::int32_t* Frame() const { return frame_; }
  // The code of sum of coefficient x variable{lag} over n terms. The
  // coefficients are literals, elements of `vector` (dimensioned n x 1 and
  // given them) or REAL variables named prefix1, prefix2 ... (given them).
  // Error 904 for a term without a valid series.
  void BuildLinear(std::int32_t n, const RegressorTerm* terms, const double* coefficients, const char* prefix,
                   MATRIX* vector);

  std::int32_t elementType = 2;
  std::int32_t fixed = 0;

 protected:
  FRML() = default;
  void ReleaseCode();

 private:
  std::int32_t* code_ = nullptr;
  std::int32_t* frame_ = nullptr;
  std::int32_t codeLength_ = 0;
  std::int32_t codeCapacity_ = 0;
};

class FRML_TEMP : public FRML, public ETempObject {
 public:
  FRML_TEMP() { MakeOwnSeries(); }
  ~FRML_TEMP() override { DeleteOwnSeries(); }
};

class FRML_PERM : public FRML, public EPermObject {
 public:
  FRML_PERM() { MakeOwnSeries(); }
  ~FRML_PERM() override {
    DeleteOwnSeries();
    ReleaseCode();
  }
};

// Installs the FRML kind in the value factory.
void InstallFrmlValues();
