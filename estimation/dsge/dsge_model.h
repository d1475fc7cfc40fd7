#pragma once
// A DSGE model as the solution works on it: the listed variables with the
// deepest lag and lead at which the formulas read them, the formulas with
// their dependent variables, and the redirection that makes every read of
// a listed series at a lag or lead give a value held here.
#include <cstdint>
#include <string>
#include <vector>

#include "language/expressions/entry_formula.h"
#include "language/expressions/expression_block.h"

class FRML;
class MODEL;
class SERIES;

struct DsgeVariable {
  SERIES* series = nullptr;
  std::int32_t maxLag = 0;  // largest lag read, 0 when only current or leads
  std::int32_t minLag = 0;  // smallest lag read: minus the largest lead, else 0
};

struct DsgeEquation {
  const FRML* frml = nullptr;
  std::int32_t dependent = -1;  // index among the variables, -1 for none
  bool identity = false;
};

struct DsgeModel {
  std::vector<DsgeVariable> variables;
  std::vector<DsgeEquation> equations;
  std::int32_t Count() const { return static_cast<std::int32_t>(variables.size()); }
  // Index of the variable of the series, -1 when it is not listed.
  std::int32_t IndexOf(const SERIES* series) const;
};

// The model's formulas over the listed series: 903 for a member without
// code, 1315 for a dependent or a series read that is not listed. Lags and
// leads come from the compiled code; the lag 999 is a marker, skipped.
void SetUpDsgeModel(const MODEL& model, const std::vector<SERIES*>& series, DsgeModel& out);

// While alive, a read of variable v's series at lag l (entry 1 - l, the
// evaluator's entry being 1) gives the double at Slot(v, l). With
// `collapsed` every lag of v shares one slot (the steady-state search),
// else each lag from minLag to maxLag has its own. The series get their
// plain reads back when it ends, also when an error unwinds through it.
class DsgeRedirection {
 public:
  DsgeRedirection(const DsgeModel& model, bool collapsed);
  ~DsgeRedirection();
  DsgeRedirection(const DsgeRedirection&) = delete;
  DsgeRedirection& operator=(const DsgeRedirection&) = delete;

  double* Slot(std::int32_t v, std::int32_t lag);
  // Sets every slot of variable v.
  void Fill(std::int32_t v, double value);

 private:
  static void* Read(SERIES* series, std::int32_t entry);
  const DsgeModel& model_;
  bool collapsed_;
  std::vector<std::int32_t> offsets_;  // first slot of each variable
  std::vector<double> slots_;
  std::vector<void* (*)(SERIES*, std::int32_t)> callbacks_;  // the series' own, put back at the end
  DsgeRedirection* previous_;
};

// Runs a formula of the model at entry 1 with its own frame.
class DsgeEntryScope {
 public:
  DsgeEntryScope();
  void UseFrame(const FRML& frml);

 private:
  EvaluatorStateScope saved_;  // the entry and frame put back at the end
  std::int32_t* frame_;        // the frame a formula without its own uses
};

// The error-context lines: "Error was in FRML", "Taking derivative with
// respect to", "On iteration ... of solution for steady state", printed
// when an error interrupts while they are pushed.
class DsgeContext {
 public:
  // The formula of equation m of the model.
  static DsgeContext Formula(const DsgeModel& model, std::int32_t m);
  // Derivative by variable v at lag l.
  static DsgeContext Derivative(const DsgeModel& model, std::int32_t v, std::int32_t lag);
  static DsgeContext Iteration(std::int32_t l);
  ~DsgeContext();
  DsgeContext(DsgeContext&& other) noexcept;
  DsgeContext(const DsgeContext&) = delete;
  DsgeContext& operator=(const DsgeContext&) = delete;

 private:
  DsgeContext() = default;
  static DsgeContext Push(const std::string& line);
  bool active_ = false;
  int cleanups_ = 0;  // the cleanup count once this context's entry was pushed
};
