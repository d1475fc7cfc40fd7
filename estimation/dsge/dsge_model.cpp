/*
 * Prepares a model's formulas to be evaluated at chosen values instead of the stored series.
 * SetUpDsgeModel records the equations and scans their compiled code for the lags and leads at
 * which each variable is read. Those ranges size the slots of DsgeRedirection, so the setup must
 * come first. While a redirection lives, the series' read callbacks lead to its slots, on the
 * footing that the evaluator stands at entry 1, as DsgeEntryScope sets it. DsgeContext objects
 * stack up the lines that the error cleanups print.
 */
#include "estimation/dsge/dsge_model.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/messages/error_cleanup.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/opcode_table.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/type_conversion.h"
#include "language/values/frml_value.h"
#include "language/values/model_value.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

namespace {

// ScanFormula leaves a lag of this value out of the ranges.
constexpr std::int32_t kLagMarker = 999;

// The lag of a series pushed at `at` (the word after its push): the
// current entry, a constant lag (or lead), else none found (0).
bool LagAfterPush(const std::int32_t* code, std::int32_t at, std::int32_t end, std::int32_t& lag) {
  lag = 0;
  if (at < end && code[at] == op::kPushEntry) return true;
  // The pattern is an integer, an optional negation, then the lag operation: integer 1, negate,
  // lag gives -1, a lead of one period.
  if (at + 2 < end && code[at] == op::kPushInteger) {
    std::int32_t k = code[at + 1];
    std::int32_t next = at + 2;
    if (code[next] == op::kNegInteger) {
      k = -k;
      ++next;
    }
    if (next < end && code[next] == op::kLagEntry) {
      lag = k;
      return true;
    }
  }
  return false;
}

// Walks one formula's code from the end of the header to the end position held in word 1. Ranges
// only widen, so after all formulas are scanned they cover the lags found in any of them.
void ScanFormula(const FRML& frml, DsgeModel& model) {
  const std::int32_t* code = frml.Block().words;
  const std::int32_t end = code[1];
  for (std::int32_t at = ExpressionBlock::kHeaderWords; at < end;) {
    const std::int32_t opcode = code[at];
    if (opcode == op::kPushVariable) {
      const std::int32_t type = code[at + 1 + ExpressionBlock::kPointerWords];
      if (TypeKind(type) == typekind::kSeries) {
        auto* series = static_cast<SERIES*>(LoadPointer(code + at + 1));
        const std::int32_t v = model.IndexOf(series);
        // A series outside the variable list has no slot to be redirected to, so it is an error
        // here rather than during evaluation.
        if (v < 0) RaiseError(1315, series ? series->Name() : "?", frml.Name());
        std::int32_t lag = 0;
        if (LagAfterPush(code, at + 2 + ExpressionBlock::kPointerWords, end, lag) && lag != kLagMarker) {
          DsgeVariable& var = model.variables[static_cast<std::size_t>(v)];
          var.maxLag = std::max(var.maxLag, lag);
          var.minLag = std::min(var.minLag, lag);
        }
      }
    }
    // Operands lie between the opcodes, so the stride must match each opcode or an operand would
    // be taken for one. A string's length varies and is read from the word after its push.
    at += opcode == op::kPushString ? 2 + StringWords(code[at + 1]) : 1 + op::InlineWords(opcode);
  }
}

// The redirection in force, for the series' read callback.
DsgeRedirection* current = nullptr;

// Context lines pushed, by depth.
std::vector<std::string>& ContextLines() {
  static std::vector<std::string> lines;
  return lines;
}

void PrintContextLine(std::int32_t index) {
  std::vector<std::string>& lines = ContextLines();
  if (index >= 0 && index < static_cast<std::int32_t>(lines.size())) PrintOutput("%s", lines[static_cast<std::size_t>(index)].c_str());
}

}  // namespace

std::int32_t DsgeModel::IndexOf(const SERIES* series) const {
  for (std::size_t v = 0; v < variables.size(); ++v)
    if (variables[v].series == series) return static_cast<std::int32_t>(v);
  return -1;
}

void SetUpDsgeModel(const MODEL& model, const std::vector<SERIES*>& series, DsgeModel& out) {
  // The variables go in before the equations are read, because IndexOf searches them both for the
  // dependents and in ScanFormula.
  out.variables.assign(series.size(), DsgeVariable{});
  for (std::size_t v = 0; v < series.size(); ++v) out.variables[v].series = series[v];
  out.equations.assign(static_cast<std::size_t>(model.EquationCount()), DsgeEquation{});
  for (std::int32_t m = 0; m < model.EquationCount(); ++m) {
    const ModelMember& member = model.members[m];
    if (member.kind != memberkind::kFrml) {
      char label[20] = {};
      std::snprintf(label, sizeof label, "%d", static_cast<int>(m + 1));
      RaiseError(903, label);
    }
    auto* frml = static_cast<const FRML*>(member.object);
    if (!frml->HasCode()) RaiseError(903, frml->Name());
    DsgeEquation& e = out.equations[static_cast<std::size_t>(m)];
    e.frml = frml;
    e.identity = frml->identity != 0;
    if (frml->dependent) {
      e.dependent = out.IndexOf(frml->dependent);
      if (e.dependent < 0) RaiseError(1315, frml->dependent->Name(), frml->Name());
    }
    ScanFormula(*frml, out);
  }
}

// Each variable gets one slot per lag in its range, so -1 to 2 takes 4, or a single slot when
// collapsed. The slots are sized once here, which lets callers hold the addresses from Slot as
// derivative seeds.
DsgeRedirection::DsgeRedirection(const DsgeModel& model, bool collapsed)
    : model_(model), collapsed_(collapsed), previous_(current) {
  std::int32_t total = 0;
  for (const DsgeVariable& v : model.variables) {
    offsets_.push_back(total);
    total += collapsed ? 1 : v.maxLag - v.minLag + 1;
    callbacks_.push_back(v.series->entryCallback);
  }
  slots_.assign(static_cast<std::size_t>(total), 0.0);
  current = this;
  for (const DsgeVariable& v : model.variables) v.series->entryCallback = &DsgeRedirection::Read;
}

// Redirections nest and must end in reverse order, since each puts back the callbacks and the
// pointer that it found in force.
DsgeRedirection::~DsgeRedirection() {
  current = previous_;
  for (std::size_t v = 0; v < model_.variables.size(); ++v) model_.variables[v].series->entryCallback = callbacks_[v];
}

double* DsgeRedirection::Slot(std::int32_t v, std::int32_t lag) {
  const DsgeVariable& var = model_.variables[static_cast<std::size_t>(v)];
  const std::size_t first = static_cast<std::size_t>(offsets_[static_cast<std::size_t>(v)]);
  if (collapsed_) return &slots_[first];
  if (lag > var.maxLag || lag < var.minLag) return nullptr;
  // Slots run upward from minLag: with lags -1 to 2, lag 0 is the second one.
  return &slots_[first + static_cast<std::size_t>(lag - var.minLag)];
}

void DsgeRedirection::Fill(std::int32_t v, double value) {
  const DsgeVariable& var = model_.variables[static_cast<std::size_t>(v)];
  for (std::int32_t l = var.minLag; l <= var.maxLag; ++l)
    if (double* at = Slot(v, l)) *at = value;
}

void* DsgeRedirection::Read(SERIES* series, std::int32_t entry) {
  if (!current) return nullptr;
  const std::int32_t v = current->model_.IndexOf(series);
  if (v < 0) return nullptr;
  // With the evaluator at entry 1, a read of entry 0 is lag 1 and a read of entry 2 is lag -1, a
  // lead.
  return current->Slot(v, 1 - entry);
}

DsgeEntryScope::DsgeEntryScope() : frame_(Evaluator().frame) { Evaluator().entry = 1; }

// A formula without a frame gets the one in force when the scope was made, not the one left by the
// formula before it.
void DsgeEntryScope::UseFrame(const FRML& frml) { Evaluator().frame = frml.Frame() ? frml.Frame() : frame_; }

DsgeContext DsgeContext::Push(const std::string& line) {
  DsgeContext c;
  std::vector<std::string>& lines = ContextLines();
  lines.push_back(line);
  // The cleanup receives the line's position in the stack, and the returned value is kept for the
  // destructor to tell whether this cleanup is still on top.
  c.cleanups_ = AddErrorCleanup(PrintContextLine, static_cast<std::int32_t>(lines.size() - 1));
  c.active_ = true;
  return c;
}

DsgeContext DsgeContext::Formula(const DsgeModel& model, std::int32_t m) {
  return Push(std::string("Error was in FRML ") + model.equations[static_cast<std::size_t>(m)].frml->Name() + "\n");
}

DsgeContext DsgeContext::Derivative(const DsgeModel& model, std::int32_t v, std::int32_t lag) {
  char text[96];
  std::snprintf(text, sizeof text, "Taking derivative with respect to %s{%d}\n",
                model.variables[static_cast<std::size_t>(v)].series->Name(), static_cast<int>(lag));
  return Push(text);
}

DsgeContext DsgeContext::Iteration(std::int32_t l) {
  char text[80];
  std::snprintf(text, sizeof text, "On iteration %d of solution for steady state\n", static_cast<int>(l));
  return Push(text);
}

// The source is disarmed so that the line and its cleanup are popped once, by the new owner.
DsgeContext::DsgeContext(DsgeContext&& other) noexcept : active_(other.active_), cleanups_(other.cleanups_) {
  other.active_ = false;
}

DsgeContext::~DsgeContext() {
  if (!active_) return;
  std::vector<std::string>& lines = ContextLines();
  const std::int32_t depth = static_cast<std::int32_t>(lines.size());
  // Still on top unless an error ran (and emptied) the stack: never pop
  // another owner's entry.
  if (ErrorCleanupCount() == cleanups_) PopErrorCleanup();
  // This removes the last line whichever object pushed it, so contexts must end in reverse order
  // of their making.
  if (depth > 0) lines.pop_back();
}
