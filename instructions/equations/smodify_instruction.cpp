// SMODIFY: rewrites n linear equations with a known error covariance so
// that their errors become uncorrelated. The triangular form adds to each
// equation the errors of the ones before it, weighted from the Choleski
// factor; the block form adds to every equation after the first m the
// regression of its error on theirs.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/equations/equation_fields.h"
#include "instructions/equations/equation_instructions.h"
#include "language/expressions/operand_view.h"
#include "language/expressions/value_cell.h"
#include "language/interpreter/integer_parameter.h"
#include "language/interpreter/card_values.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/equation_value.h"
#include "language/values/matrix_value.h"
#include "language/values/term_list.h"
#include "language/values/type_key.h"
#include "numerics/kernels/vec_kernels.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"
#include "estimation/output/publish.h"

namespace {

#define SMODIFY_OPTIONS(X) \
  X(kSmodifyPrint, "PRI", kSwitchOption, 0) \
  X(kSmodifyBlock, "BLO", typeid_::kInteger, 0) \
  X(kSmodifyCvout, "CVO", typeid_::kVarSymmetricReal, 0)
ZOLT_OPTION_ENUM(SmodifyOption, SMODIFY_OPTIONS);

// Card fields: input equation, output equation (each an EQUATION or its
// number), column of the covariance matrix.
constexpr int kCardFields[] = {52, 52, typeid_::kInteger, 0};

struct SmodifyCard {
  EQUATION* output = nullptr;
  std::int32_t column = 0;  // 1-based
  TermList input;           // the input equation as it was before any output is stored
  const char* name = nullptr;
};

// The covariance parameter as a dense n x n array by columns.
std::vector<double> ReadCovariance(std::int32_t n) {
  auto* sigma = static_cast<MATRIX*>(ParameterObject(2));
  if (!sigma) RaiseError(403, "SMODIFY", "VCV Matrix");
  const OperandView view = MakeOperandView(sigma);
  if (!view.data || view.rows < 1) RaiseError(601, sigma->Name());
  if (view.rows != n || view.cols != n)
    RaiseError(605, static_cast<long>(n), static_cast<long>(n), static_cast<long>(view.rows),
               static_cast<long>(view.cols));
  std::vector<double> dense(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < n; ++i) dense[static_cast<std::size_t>(j) * n + i] = ViewReal(view, i, j);
  return dense;
}

// Every input equation is read (and snapshotted) before any output is
// written, so outputs that are also inputs of later cards do no harm.
std::vector<SmodifyCard> ReadCards(std::int32_t n) {
  std::vector<SmodifyCard> cards(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    ValueCell cells[3] = {};
    ReadCardFields(i, kCardFields, cells);
    EQUATION* input = CardEquation(cells[0]);
    if (!input) RaiseError(1302, static_cast<long>(i + 1));
    input->CheckDefined(true);
    SmodifyCard& card = cards[static_cast<std::size_t>(i)];
    card.input.Init(input);
    card.name = input->Name();
    card.output = CardEquation(cells[1]);
    if (!card.output) card.output = input;
    card.column = cells[2].typeId != 0 ? cells[2].value.integer : i + 1;
    if (card.column < 1 || card.column > n)
      RaiseError(1501, "column", static_cast<long>(card.column), 1L, static_cast<long>(n));
  }
  return cards;
}

// Sigma'(i, j) = Sigma(column i, column j), packed by rows.
std::vector<double> GatherCovarianceByColumns(const std::vector<double>& dense, const std::vector<SmodifyCard>& cards) {
  const auto n = static_cast<std::int32_t>(cards.size());
  std::vector<double> packed(static_cast<std::size_t>(PackedSize(n)));
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j) {
      const std::size_t r = static_cast<std::size_t>(cards[static_cast<std::size_t>(i)].column - 1);
      const std::size_t c = static_cast<std::size_t>(cards[static_cast<std::size_t>(j)].column - 1);
      packed[static_cast<std::size_t>(PackedRow(i) + j)] = dense[c * static_cast<std::size_t>(n) + r];
    }
  return packed;
}

// What equation i gains: weights[i][j] x u_j for the earlier errors j.
using Weights = std::vector<std::vector<double>>;

// Triangular form: with L the Choleski factor of Sigma', equation i's new
// error is row i of D L^-1 u (D = diag L), whose weights a(i,j) run back
// from a(i,i) = 1 by a(i,j) = -sum_{m>j} a(i,m) L(m,j) / L(j,j); equation i
// gains -a(i,j) u_j and its new variance is L(i,i)^2. A Sigma' that is not
// positive definite is factored as far as the factor routine goes: an
// error that the earlier ones determine (a deficient pivot, L(i,i) = 0)
// keeps the weights that remove them, gets variance 0, and is no weight
// of the later equations.
Weights TriangularWeights(std::vector<double> factor, std::int32_t n, std::vector<double>& omega) {
  SymPackedFactor(factor.data(), n, kPackedFactor, nullptr, nullptr);
  const auto L = [&](std::int32_t i, std::int32_t j) { return factor[static_cast<std::size_t>(PackedRow(i) + j)]; };
  Weights weights(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    omega[static_cast<std::size_t>(PackedRow(i) + i)] = L(i, i) * L(i, i);
    std::vector<double> a(static_cast<std::size_t>(i) + 1, 0.0);
    a[static_cast<std::size_t>(i)] = 1.0;
    for (std::int32_t j = i - 1; j >= 0; --j) {
      if (L(j, j) == 0.0) continue;
      double sum = 0.0;
      for (std::int32_t m = j + 1; m <= i; ++m) sum += a[static_cast<std::size_t>(m)] * L(m, j);
      a[static_cast<std::size_t>(j)] = -sum / L(j, j);
    }
    std::vector<double>& w = weights[static_cast<std::size_t>(i)];
    // 0 - a: a zero weight is +0, never -0.
    for (std::int32_t j = 0; j < i; ++j) w.push_back(0.0 - a[static_cast<std::size_t>(j)]);
  }
  return weights;
}

// Block form: the first m equations stay; equation i >= m gains b'u_1 with
// b = Sigma'11^-1 Sigma'1i, the regression of its error on the block's, and
// the covariance of what remains is Sigma'(i,j) - b_i' Sigma'1j.
Weights BlockWeights(const std::vector<double>& sigma, std::int32_t n, std::int32_t m, std::vector<double>& omega) {
  std::copy(sigma.begin(), sigma.begin() + PackedSize(m), omega.begin());
  std::vector<double> inverse(sigma.begin(), sigma.begin() + PackedSize(m));
  SymPackedFactor(inverse.data(), m, kPackedInverse, nullptr, nullptr);
  Weights weights(static_cast<std::size_t>(n));
  for (std::int32_t i = m; i < n; ++i) {
    std::vector<double>& b = weights[static_cast<std::size_t>(i)];
    b.assign(static_cast<std::size_t>(m), 0.0);
    if (m > 0) SymPackedTimesVector(inverse.data(), sigma.data() + PackedRow(i), b.data(), m);
    for (std::int32_t j = m; j <= i; ++j)
      omega[static_cast<std::size_t>(PackedRow(i) + j)] =
          sigma[static_cast<std::size_t>(PackedRow(i) + j)] - VecDot(b.data(), sigma.data() + PackedRow(j), m);
  }
  return weights;
}

// w x u_j, u_j = y_j - (equation j's right-hand side): y_j at lag 0 with
// weight w and every term of equation j times -w, merged with like terms.
void AddError(TermList& list, const TermList& source, double w) {
  list.AddTerm(w, source.dependent, 0);
  // 0 - w c: a zero weight adds +0, never -0.
  for (const TermList::Term& t : source.terms) list.AddTerm(0.0 - w * t.coefficient, t.variable, t.lag);
}

}  // namespace

constexpr InstructionDeclaration kSmodifyDeclaration{kCodeSmodify,
                                                     "SMODIFY",
                                                     {typeid_::kInteger, typeid_::kSymmetricReal},
                                                     ZOLT_OPTION_ROWS(SMODIFY_OPTIONS),
                                                     {{"OUT", "CVO"}}};

void ExecuteSMODIFY() {
  const std::int32_t n = IntegerParameter(1, 0);
  if (n < 1) RaiseError(1502, "equations", static_cast<long>(n), ">0");
  const std::vector<double> dense = ReadCovariance(n);
  std::vector<SmodifyCard> cards = ReadCards(n);
  const std::vector<double> sigma = GatherCovarianceByColumns(dense, cards);

  const bool block = OptionGiven(kSmodifyBlock);
  std::int32_t m = 0;
  if (block) {
    const std::int32_t b = OptionInteger(kSmodifyBlock);
    if (b < 0) RaiseError(1502, "BLO", static_cast<long>(b), ">=0");
    m = std::min(b, n);
  }
  std::vector<double> omega(static_cast<std::size_t>(PackedSize(n)), 0.0);
  const Weights weights = block ? BlockWeights(sigma, n, m, omega) : TriangularWeights(sigma, n, omega);

  // The errors used must be writable in terms of their equations.
  const std::int32_t used = block ? m : n - 1;
  for (std::int32_t j = 0; j < used; ++j)
    if (!cards[static_cast<std::size_t>(j)].input.dependent) RaiseError(812, cards[static_cast<std::size_t>(j)].name);

  for (std::int32_t i = 0; i < n; ++i) {
    const SmodifyCard& card = cards[static_cast<std::size_t>(i)];
    TermList list = card.input;
    const std::vector<double>& w = weights[static_cast<std::size_t>(i)];
    for (std::size_t j = 0; j < w.size(); ++j) AddError(list, cards[j].input, w[j]);
    list.variance = omega[static_cast<std::size_t>(PackedRow(i) + i)];
    list.StoreInEquation(card.output, true);
    card.output->RegenerateLinkedFrml();
    if (OptionSwitch(kSmodifyPrint)) card.output->PrintListing();
  }
  // Written last: CVO may name the covariance parameter itself.
  StoreSymmetric(OptionObject(kSmodifyCvout), omega.data(), n);
}
