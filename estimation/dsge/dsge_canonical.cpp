#include "estimation/dsge/dsge_canonical.h"

#include <algorithm>
#include <cstddef>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/expressions/derivative_evaluator.h"
#include "language/values/frml_value.h"

namespace {

enum class Matrix { kGamma0, kGamma1, kThird };

// Where a read of a variable at a lag lands: a column of one of the three
// matrices.
struct Place {
  Matrix matrix;
  std::int32_t column;
};

// The state ordering: the leading variables at their own positions, then
// the auxiliary states variable by variable (lags, then leads), then the
// trailing variables.
struct StateLayout {
  DsgeForm form;
  std::vector<std::int32_t> own;        // column of each variable
  std::vector<std::int32_t> firstLag;   // column of its first lag state
  std::vector<std::int32_t> lagStates;  // lag states of each variable
  std::vector<std::int32_t> firstLead;
  std::vector<std::int32_t> leadStates;
  std::int32_t states = 0;
  std::int32_t errors = 0;

  StateLayout(const DsgeModel& model, DsgeForm f, std::int32_t trailing) : form(f) {
    const std::int32_t n = model.Count();
    const std::int32_t leading = std::clamp(n - trailing, 0, n);
    const std::size_t count = static_cast<std::size_t>(n);
    own.assign(count, 0);
    firstLag.assign(count, 0);
    lagStates.assign(count, 0);
    firstLead.assign(count, 0);
    leadStates.assign(count, 0);
    std::int32_t next = leading;
    for (std::int32_t v = 0; v < leading; ++v) own[static_cast<std::size_t>(v)] = v;
    for (std::int32_t v = 0; v < n; ++v) {
      const DsgeVariable& var = model.variables[static_cast<std::size_t>(v)];
      const std::int32_t lags = var.maxLag, leads = -var.minLag;
      const std::size_t k = static_cast<std::size_t>(v);
      lagStates[k] = form == DsgeForm::kFirst ? lags : std::max(lags - 1, 0);
      leadStates[k] = form == DsgeForm::kSim ? leads : std::max(leads - 1, 0);
      firstLag[k] = next;
      next += lagStates[k];
      firstLead[k] = next;
      next += leadStates[k];
      if (form == DsgeForm::kSim) errors += leads;
    }
    for (std::int32_t v = leading; v < n; ++v) own[static_cast<std::size_t>(v)] = next++;
    states = next;
  }

  // Column of the j-th lag state of v (j from 1); j = 0 is v itself.
  std::int32_t LagColumn(std::int32_t v, std::int32_t j) const {
    return j == 0 ? own[static_cast<std::size_t>(v)] : firstLag[static_cast<std::size_t>(v)] + j - 1;
  }
  std::int32_t LeadColumn(std::int32_t v, std::int32_t j) const {
    return j == 0 ? own[static_cast<std::size_t>(v)] : firstLead[static_cast<std::size_t>(v)] + j - 1;
  }

  Place Of(const DsgeVariable& var, std::int32_t v, std::int32_t lag) const {
    if (lag == 0) return {Matrix::kGamma0, own[static_cast<std::size_t>(v)]};
    if (lag > 0) {
      // The deepest lag is the previous period's deepest lag state, except
      // in form FIR where every lag is a state of its own.
      if (form != DsgeForm::kFirst && lag == var.maxLag) return {Matrix::kGamma1, LagColumn(v, lag - 1)};
      return {Matrix::kGamma0, LagColumn(v, lag)};
    }
    const std::int32_t lead = -lag;
    if (form != DsgeForm::kSim && lead == -var.minLag) return {Matrix::kThird, LeadColumn(v, lead - 1)};
    return {Matrix::kGamma0, LeadColumn(v, lead)};
  }
};

double& At(std::vector<double>& m, std::int32_t rows, std::int32_t i, std::int32_t j) {
  return m[static_cast<std::size_t>(j) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(i)];
}

}  // namespace

void BuildDsgeCanonical(const DsgeModel& model, const std::vector<double>& x, const DsgeLinearOptions& options,
                        DsgeCanonical& out) {
  const std::int32_t n = model.Count();
  const StateLayout layout(model, options.form, options.trailing);
  const std::int32_t d = layout.states;
  std::int32_t shocks = 0;
  for (const DsgeEquation& e : model.equations) shocks += e.identity ? 0 : 1;
  out.states = d;
  out.errors = layout.errors;
  out.shocks = shocks;
  const std::size_t square = static_cast<std::size_t>(d) * static_cast<std::size_t>(d);
  out.gamma0.assign(square, 0.0);
  out.gamma1.assign(square, 0.0);
  out.third.assign(options.form == DsgeForm::kSim ? static_cast<std::size_t>(d) * layout.errors : square, 0.0);
  out.psi.assign(static_cast<std::size_t>(d) * shocks, 0.0);
  out.kappa.assign(static_cast<std::size_t>(d), 0.0);
  out.steady.assign(static_cast<std::size_t>(d), 0.0);
  auto matrixOf = [&](Matrix m) -> std::vector<double>& {
    return m == Matrix::kGamma0 ? out.gamma0 : m == Matrix::kGamma1 ? out.gamma1 : out.third;
  };

  // Steady values of the states and the rows that link the auxiliary ones.
  std::int32_t row = n, error = 0;
  for (std::int32_t v = 0; v < n; ++v) {
    const std::size_t k = static_cast<std::size_t>(v);
    const double value = x[k];
    out.steady[static_cast<std::size_t>(layout.own[k])] = value;
    for (std::int32_t j = 1; j <= layout.lagStates[k]; ++j, ++row) {
      out.steady[static_cast<std::size_t>(layout.LagColumn(v, j))] = value;
      At(out.gamma0, d, row, layout.LagColumn(v, j)) = 1.0;
      At(out.gamma1, d, row, layout.LagColumn(v, j - 1)) = 1.0;
    }
    for (std::int32_t j = 1; j <= layout.leadStates[k]; ++j, ++row) {
      out.steady[static_cast<std::size_t>(layout.LeadColumn(v, j))] = value;
      if (options.form == DsgeForm::kSim) {
        // v{-(j-1)} = last period's expectation of it + expectational error.
        At(out.gamma0, d, row, layout.LeadColumn(v, j - 1)) = 1.0;
        At(out.gamma1, d, row, layout.LeadColumn(v, j)) = 1.0;
        At(out.third, d, row, error++) = 1.0;
      } else {
        At(out.gamma0, d, row, layout.LeadColumn(v, j)) = 1.0;
        At(out.third, d, row, layout.LeadColumn(v, j - 1)) = 1.0;
      }
    }
  }

  // One seed per variable and lag in use.
  DsgeRedirection slots(model, false);
  std::vector<const void*> seeds;
  std::vector<std::int32_t> seedVariable, seedLag;
  for (std::int32_t v = 0; v < n; ++v) {
    const DsgeVariable& var = model.variables[static_cast<std::size_t>(v)];
    slots.Fill(v, x[static_cast<std::size_t>(v)]);
    for (std::int32_t l = var.minLag; l <= var.maxLag; ++l) {
      seeds.push_back(slots.Slot(v, l));
      seedVariable.push_back(v);
      seedLag.push_back(l);
    }
  }
  const std::int32_t seedCount = static_cast<std::int32_t>(seeds.size());
  GradientEvaluation gradient(seeds.data(), seedCount);
  DsgeEntryScope scope;
  std::int32_t shock = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const DsgeEquation& e = model.equations[static_cast<std::size_t>(i)];
    DsgeContext context = DsgeContext::Formula(model, i);
    scope.UseFrame(*e.frml);
    if (!e.identity) At(out.psi, d, i, shock++) = 1.0;
    gradient.Evaluate(e.frml->Block());
    const double f = gradient.Value();
    if (IsNA(f)) RaiseError(1313, e.frml->Name());
    // The row is written as (dependent - formula), so that the shock adds
    // to the formula; kappa collects the constant of the linear form.
    double kappa = f;
    if (e.dependent >= 0) kappa -= x[static_cast<std::size_t>(e.dependent)];
    const double* partials = gradient.Partials();
    for (std::int32_t s = 0; s < seedCount; ++s) {
      const std::int32_t v = seedVariable[static_cast<std::size_t>(s)], lag = seedLag[static_cast<std::size_t>(s)];
      double dl = partials[s];
      if (IsNA(dl)) {
        DsgeContext derivative = DsgeContext::Derivative(model, v, lag);
        RaiseError(1313, e.frml->Name());
      }
      const double value = x[static_cast<std::size_t>(v)];
      if (options.logs) dl *= value;
      if (v == e.dependent && lag == 0) dl -= options.logs ? value : 1.0;
      if (!options.logs) kappa -= dl * value;
      if (dl == 0.0) continue;
      const Place place = layout.Of(model.variables[static_cast<std::size_t>(v)], v, lag);
      At(matrixOf(place.matrix), d, i, place.column) += place.matrix == Matrix::kGamma0 ? -dl : dl;
    }
    out.kappa[static_cast<std::size_t>(i)] = kappa;
  }
}
