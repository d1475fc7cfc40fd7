// Binding a parameter set to an estimation: the scalar parameters found
// through the members' code, their labels, stores with the formula members
// run after them, and the constraint values for the constrained step.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/optimization/constrained_end.h"
#include "estimation/optimization/parmset.h"
#include "numerics/matrix/sym_packed.h"
#include "language/compiler/data_cells.h"
#include "language/executor/compiled_source.h"
#include "language/expressions/entry_formula.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_block.h"
#include "language/expressions/opcodes.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

// A null set stands for the default one. A set whose lists exist but hold no members passes; one
// that was never given lists raises 902.
PARMSET* SetOrDefault(PARMSET* set) {
  PARMSET* s = set ? set : DefaultParmset();
  if (!s || !s->HasLists()) RaiseError(902);
  return s;
}

// The frame a member's LOCALs live in (null for a member without them);
// error 912 once the procedure call that gave the NONLIN has ended.
std::int32_t* MemberFrame(const ParmsetMember& m) {
  if (!m.frame) return nullptr;
  // The owner is compared as well, so a frame that now belongs to a different unit is refused even
  // though the pointer itself is not null.
  if (RunningFrameOwner(m.frame) != m.frameOwner) RaiseError(912, m.label);
  return m.frame;
}

// The variable a parameter item names: [push variable][fetch REAL] for a
// REAL variable, [push variable][check] for an array; a procedure's LOCAL
// is pushed from its frame slot instead.
void* ParameterObject(const ParmsetMember& m, const std::int32_t* block, bool* scalar) {
  const std::int32_t* c = ExpressionBlock{block}.Code();
  void* object = nullptr;
  int at = 0;  // the word after the push's operand
  if (c[0] == op::kPushVariable) {
    object = LoadPointer(c + 1);
    // Skips the opcode and the words of the pointer, so that `at` is the type word.
    at = 1 + ExpressionBlock::kPointerWords;
  } else if (c[0] == op::kPushLocal && m.frame) {
    // The operand is a slot number relative to the member's frame, looked up at each use. Opcode
    // and slot take two words, so the type word is at 2. A local push in a member without a frame
    // falls through to error 905.
    object = CellPointer(MemberFrame(m) + c[1], cellword::kValue);
    at = 2;
  } else {
    RaiseError(905, m.label);
  }
  // From here both forms of push read alike: the type word, then the opcode that tells a scalar
  // from an array.
  const int type = c[at];
  const int next = c[at + 1];
  const int kind = CurrentTypeTable().Key(type).kind;
  if (next == op::kFetchReal) {
    *scalar = true;
    if (!object) RaiseMissingObject();
    return object;
  }
  // An element of a VECTOR (the coefficients a linear FRML added).
  if (next == op::kPushInteger && c[at + 3] == op::kElementVector && c[at + 4] == op::kFetchReal) {
    // The words matched are type, push integer, index, element, fetch, the sequence that
    // ElementParameterBlock writes; the index is therefore two words past the type.
    auto* vector = static_cast<MATRIX*>(object);
    if (!vector) RaiseMissingObject();
    void* element = vector->VectorElement(c[at + 2]);
    if (!element) RaiseError(601, vector->Name());
    *scalar = true;
    return element;
  }
  // The range test relies on the array kinds being numbered without a gap from kVector to kMatrix.
  // The kind is checked before the null test, so a wrong type gives 905 even when the object is
  // missing.
  if (kind < typekind::kVector || kind > typekind::kMatrix) RaiseError(905, m.label);
  if (!object) RaiseMissingObject();
  *scalar = false;
  return object;
}

// Every REAL of an array (arrays of arrays element by element).
template <class Visit>
void ForEachArrayElement(MATRIX* array, const std::string& label, const char* itemLabel, Visit&& visit) {
  if (!array) RaiseMissingObject();
  if (!array->Data()) RaiseError(601, label.c_str());
  const std::int32_t count = array->ElementCount();
  const int element = array->ElementType();
  const int elementKind = CurrentTypeTable().Key(element).kind;
  for (std::int32_t k = 0; k < count; ++k) {
    // Stride is in bytes, hence the char pointer. In an array of arrays the inner MATRIX objects
    // lie in the data itself, so the element's address is the inner array.
    void* at = static_cast<char*>(array->Data()) + static_cast<std::size_t>(k) * array->Stride();
    const std::string name = array->ElementName(label.c_str(), k);
    if (element == typeid_::kReal) {
      visit(static_cast<double*>(at), name);
    } else if (elementKind >= typekind::kVector && elementKind <= typekind::kMatrix) {
      // The element's name becomes the label of the inner array, so names build up level by level,
      // while itemLabel stays the member's own label for error 905.
      ForEachArrayElement(static_cast<MATRIX*>(at), name, itemLabel, visit);
    } else {
      RaiseError(905, itemLabel);
    }
  }
}

// This walk fixes the numbering of the parameters: members in list order, and the elements of an
// array in storage order. A REAL followed by a VECTOR of 3 gives parameter 0 and then 1 to 3.
// Targets, labels and the x of a search all follow it, so a change of order here changes what x[i]
// means.
template <class Visit>
void ForEachTarget(PARMSET* s, Visit&& visit) {
  for (std::int32_t i = 0; i < s->memberCount; ++i) {
    const ParmsetMember& m = s->members[i];
    if (m.kind != parmkind::kParameter) continue;
    bool scalar = false;
    void* object = ParameterObject(m, s->Block(m), &scalar);
    if (scalar) visit(static_cast<double*>(object), std::string(m.label));
    else ForEachArrayElement(static_cast<MATRIX*>(object), m.label, m.label, visit);
  }
}

// Evaluates a member's block (with its procedure's frame when it names
// LOCALs); the value stack's top is kept as it was, so that this may run
// inside another evaluation.
ValueCell EvaluateMember(const PARMSET* s, const ParmsetMember& m) {
  const EvaluatorStateScope keep;
  if (std::int32_t* frame = MemberFrame(m)) Evaluator().frame = frame;
  int type = 0;
  EvaluateExpression(type, ExpressionBlock{s->Block(m)});
  return EvaluationResult();
}

// An integer result is widened to a double; a result that is neither INTEGER nor REAL becomes NA,
// which ViolatesConstraints counts as broken.
double ConstraintValue(const ValueCell& c) {
  if (c.typeId == typeid_::kInteger) return c.value.integer;
  if (c.typeId == typeid_::kReal) return c.value.real;
  return NAValue;
}

// The array a - b of an array constraint: 615 when it is missing, 601 when
// it has no data.
const MATRIX& ConstraintArray(const ValueCell& c, const ParmsetMember& m) {
  const int kind = c.typeId > 0 ? CurrentTypeTable().Key(c.typeId).kind : 0;
  if (kind < typekind::kVector || kind > typekind::kMatrix) RaiseError(907);
  const auto* array = static_cast<const MATRIX*>(c.value.object);
  if (!array) RaiseMissingObject();
  // An array without data passes when it has no elements, and then adds no scalar constraints.
  if (!array->Data() && array->ElementCount() > 0) RaiseError(601, m.label);
  return *array;
}

// Writes the member's scalar constraint values (m.count of them) from
// values[0]; an array that has changed size since it was counted gives NA
// where it has no element.
void MemberConstraintValues(const PARMSET* s, const ParmsetMember& m, double* values) {
  // m.count must have been set by CountParmsetConstraints, because the caller's buffer is sized
  // from those counts.
  if (!parmkind::IsArrayConstraint(m.kind)) {
    values[0] = ConstraintValue(EvaluateMember(s, m));
    return;
  }
  // The level is opened before the evaluation, as a - b may be a temporary array; its elements are
  // copied into values before the level closes.
  const TempLevelScope level;
  const MATRIX& array = ConstraintArray(EvaluateMember(s, m), m);
  const auto* data = static_cast<const char*>(array.Data());
  for (std::int32_t k = 0; k < m.count; ++k)
    values[k] = k < array.ElementCount()
                    ? *reinterpret_cast<const double*>(data + static_cast<std::size_t>(k) * array.Stride())
                    : NAValue;
}

// Formulas run in list order, so one may use what an earlier one has stored.
void RunFormulas(PARMSET* s) {
  for (std::int32_t i = 0; i < s->memberCount; ++i)
    if (s->members[i].kind == parmkind::kFormula) EvaluateMember(s, s->members[i]);
}

// The constraint callback of the engine: scatter, then each constraint
// member's value a - b.
void BoundConstraintValues(const double* x, double* values, void* user) {
  auto* b = static_cast<BoundParmset*>(user);
  // This writes x into the program's own variables and runs the formulas. Whoever evaluates the
  // constraints at a trial point therefore leaves the variables at that point until the next
  // scatter.
  ScatterParameters(b->set, b->targets, x);
  std::int32_t k = 0;
  // Values are laid out in member order, the same order as bound->kinds. A scalar constraint, an
  // array of 3 and another scalar fill slots 0, 1 to 3 and 4.
  for (std::int32_t i = 0; i < b->set->memberCount; ++i) {
    const ParmsetMember& m = b->set->members[i];
    if (!parmkind::IsConstraint(m.kind)) continue;
    MemberConstraintValues(b->set, m, values + k);
    k += m.count;
  }
}

}  // namespace

void CollectParmsetTargets(PARMSET* set, ParmsetTargets* out) {
  PARMSET* s = SetOrDefault(set);
  out->targets.clear();
  out->labels.clear();
  ForEachTarget(s, [&](double* target, const std::string& label) {
    out->targets.push_back(target);
    // Labels kept for an estimation are cut to 16 characters; ForEachParameter hands out the full
    // label.
    out->labels.push_back(label.substr(0, 16));
  });
}

void ForEachParameter(PARMSET* set, ParameterVisitor callback, void* user) {
  ForEachTarget(SetOrDefault(set),
                [&](double* target, const std::string& label) { callback(label.c_str(), *target, user); });
}

void ScatterParameters(PARMSET* set, const ParmsetTargets& t, const double* values) {
  // All parameters are stored before any formula runs, so that a formula sees the whole new vector
  // and not a mix of old and new values.
  for (std::size_t i = 0; i < t.targets.size(); ++i) *t.targets[i] = EstimateWithoutSignedZero(values[i]);
  RunFormulas(SetOrDefault(set));
}

void GatherParameters(const ParmsetTargets& t, double* values) {
  for (std::size_t i = 0; i < t.targets.size(); ++i) values[i] = *t.targets[i];
}

void ZeroParameters(PARMSET* set) {
  ParmsetTargets t;
  CollectParmsetTargets(set, &t);
  const std::vector<double> zeros(t.targets.size(), 0.0);
  // Going through the scatter also brings the formula members up to date with the zeros.
  ScatterParameters(set, t, zeros.data());
}

std::int32_t CountParmsetConstraints(PARMSET* set) {
  PARMSET* s = SetOrDefault(set);
  std::int32_t m = 0;
  for (std::int32_t i = 0; i < s->memberCount; ++i) {
    ParmsetMember& member = s->members[i];
    if (!parmkind::IsConstraint(member.kind)) continue;
    if (parmkind::IsArrayConstraint(member.kind)) {
      const TempLevelScope level;
      // The count is kept in the member, where the constraint callback and the list of kinds read
      // it later. Finding it means evaluating the array at the present parameter values.
      member.count = ConstraintArray(EvaluateMember(s, member), member).ElementCount();
    } else {
      member.count = 1;
    }
    m += member.count;
  }
  return m;
}

std::int32_t BindParmset(PARMSET* set, BoundParmset* bound, std::vector<double>* initial) {
  PARMSET* s = SetOrDefault(set);
  bound->set = s;
  CollectParmsetTargets(s, &bound->targets);
  const auto n = static_cast<std::int32_t>(bound->targets.targets.size());
  initial->assign(static_cast<std::size_t>(n), 0.0);
  for (std::int32_t i = 0; i < n; ++i) {
    const double v = *bound->targets.targets[static_cast<std::size_t>(i)];
    // The starting vector already holds 0 here, so skipping is enough. The variable itself stays
    // NA until the first scatter.
    if (IsNA(v)) {
      ReportWarning(906, bound->targets.labels[static_cast<std::size_t>(i)].c_str());
      continue;
    }
    (*initial)[static_cast<std::size_t>(i)] = v;
  }
  // Must come before the loop over the kinds, which repeats each kind member.count times.
  const std::int32_t m = CountParmsetConstraints(s);
  bound->kinds.clear();
  // One kind per scalar constraint: an array constraint's relation for
  // each of its elements.
  for (std::int32_t i = 0; i < s->memberCount; ++i) {
    const ParmsetMember& member = s->members[i];
    if (!parmkind::IsConstraint(member.kind)) continue;
    // Maps an array kind onto its scalar counterpart: kArrayAtLeast gives 6 - 5 + 2 = 3, which is
    // kAtLeast. It works because both groups list equal, at least and at most in the same order.
    const std::int32_t relation =
        parmkind::IsArrayConstraint(member.kind) ? member.kind - parmkind::kArrayEqual + parmkind::kEqual : member.kind;
    const ConstraintKind kind = relation == parmkind::kEqual     ? kConstraintEqual
                                : relation == parmkind::kAtLeast ? kConstraintAtLeast
                                                                 : kConstraintAtMost;
    bound->kinds.insert(bound->kinds.end(), static_cast<std::size_t>(member.count), kind);
  }
  // The binding receives `bound` as the callback's user pointer, so `bound` must stay at its
  // address for as long as the binding is used.
  BindConstraints(&bound->binding, n, m, bound->kinds.data(), BoundConstraintValues, bound);
  return n;
}

// Whether x breaks a constraint of the set (NA counts as broken); equality
// holds to rounding only.
bool ViolatesConstraints(BoundParmset* bound, const double* x) {
  constexpr double kEqualityTolerance = 1e-10;
  ParmsetBinding& b = bound->binding;
  if (b.nConstraints == 0) return false;
  std::vector<double> values(static_cast<std::size_t>(b.nConstraints));
  // Testing x also stores it in the parameter variables, through the callback.
  b.constraintValues(x, values.data(), b.constraintUser);
  for (std::int32_t i = 0; i < b.nConstraints; ++i) {
    const double v = values[static_cast<std::size_t>(i)];
    if (IsNA(v)) return true;
    switch (b.kinds[i]) {
      case kConstraintEqual:
        if (std::fabs(v) > kEqualityTolerance) return true;
        break;
      // Inequalities get no slack: an a - b of -1e-12 breaks this one, while the same value passes
      // as an equality.
      case kConstraintAtLeast:
        if (v < 0.0) return true;
        break;
      default:
        if (v > 0.0) return true;
        break;
    }
  }
  return false;
}

namespace {

// The labels of the constraint members, separated by blanks, whose scalar
// constraints `pick` (index, kind, value) chooses.
template <class Pick>
std::string ConstraintLabels(BoundParmset* bound, const double* x, Pick pick) {
  ParmsetBinding& b = bound->binding;
  std::string labels;
  if (b.nConstraints == 0) return labels;
  std::vector<double> values(static_cast<std::size_t>(b.nConstraints));
  b.constraintValues(x, values.data(), b.constraintUser);
  std::int32_t k = 0;
  for (std::int32_t i = 0; i < bound->set->memberCount; ++i) {
    const ParmsetMember& m = bound->set->members[i];
    if (!parmkind::IsConstraint(m.kind)) continue;
    bool chosen = false;
    // pick stands on the left of || so that it is called for each element even after one was
    // chosen. k runs on across members, in step with kinds and values, and an array member is
    // named once however many of its elements are chosen.
    for (std::int32_t e = 0; e < m.count; ++e, ++k) chosen = pick(k, b.kinds[k], values[static_cast<std::size_t>(k)]) || chosen;
    if (chosen) labels += (labels.empty() ? "" : " ") + std::string(m.label);
  }
  return labels;
}

}  // namespace

void WarnBindingConstraints(BoundParmset* bound, const double* x) {
  const ParmsetBinding& b = bound->binding;
  if (b.nConstraints == 0) return;
  // The scale is the largest |x[i]| but at least 1: for x = (0.5, -200) it is 200, and the
  // tolerance below is 2e-7.
  double size = 1.0;
  for (std::int32_t i = 0; i < b.nParams; ++i) size = std::fmax(size, std::fabs(x[i]));
  // Where the end of the search left them: on their bound to rounding.
  const double tolerance = 1e-9 * size;
  const std::string labels = ConstraintLabels(bound, x, [&](std::int32_t k, std::int32_t kind, double v) {
    // Equalities bind by definition. An inequality counts when the search held it active or when
    // its value is within the tolerance; without activeFlags only the value decides.
    return kind == kConstraintEqual || (b.activeFlags && b.activeFlags[k] != 0) || std::fabs(v) <= tolerance;
  });
  if (!labels.empty()) ReportWarning(3323, labels.c_str());
}

std::string ZeroErrorReasons(BoundParmset* bound, const double* x, const double* covariance,
                             const std::function<bool(std::int32_t)>& entersNot, const char* function) {
  const ParmsetBinding& b = bound->binding;
  const std::int32_t n = b.nParams, m = b.nConstraints;
  std::vector<double> base(static_cast<std::size_t>(std::max(m, 1))), moved(base.size());
  if (m > 0) b.constraintValues(x, base.data(), b.constraintUser);
  double size = 1.0;
  for (std::int32_t i = 0; i < n; ++i) size = std::fmax(size, std::fabs(x[i]));
  const double tolerance = 1e-9 * size;
  // Which parameters each constraint moves with: one probe per parameter.
  std::vector<std::vector<char>> depends(static_cast<std::size_t>(m), std::vector<char>(static_cast<std::size_t>(n), 0));
  std::vector<double> point(x, x + n);
  for (std::int32_t i = 0; i < n && m > 0; ++i) {
    // The step is relative for large values and absolute for small ones: 50 moves by 0.005 and 0.2
    // by 0.0001.
    point[static_cast<std::size_t>(i)] = x[i] + 1e-4 * std::fmax(std::fabs(x[i]), 1.0);
    b.constraintValues(point.data(), moved.data(), b.constraintUser);
    // Put back before the next probe, so that each probe moves a single parameter.
    point[static_cast<std::size_t>(i)] = x[i];
    for (std::int32_t k = 0; k < m; ++k)
      depends[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = moved[static_cast<std::size_t>(k)] != base[static_cast<std::size_t>(k)];
  }
  // The probes have left moved values in the parameter variables; evaluating at x once more puts
  // the variables and the formulas back.
  if (m > 0) b.constraintValues(x, base.data(), b.constraintUser);
  // The member each scalar constraint comes from.
  std::vector<std::string> memberLabels;
  for (std::int32_t j = 0; j < bound->set->memberCount; ++j) {
    const ParmsetMember& member = bound->set->members[j];
    if (parmkind::IsConstraint(member.kind)) memberLabels.insert(memberLabels.end(), static_cast<std::size_t>(member.count), member.label);
  }
  // Fixes the length at m, so that an index k below m can be used even if the counts in the
  // members add up to something else.
  memberLabels.resize(static_cast<std::size_t>(m));
  std::string onBound, flat, tied;
  const auto add = [](std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; };
  for (std::int32_t i = 0; i < n; ++i) {
    // PackedRow(i) + i is the diagonal element of parameter i. A positive variance needs no
    // explanation; zero or less goes on.
    if (covariance[PackedRow(i) + i] > 0.0) continue;
    const std::string& label = bound->targets.labels[static_cast<std::size_t>(i)];
    std::string bounds;
    for (std::int32_t k = 0; k < m; ++k) {
      const auto& row = depends[static_cast<std::size_t>(k)];
      // A constraint is a bound on parameter i only when it moves with i and with nothing else.
      // For i = 1 a row of 0 1 0 qualifies, but 1 1 0 does not, as it ties two parameters
      // together.
      if (!row[static_cast<std::size_t>(i)] || std::count(row.begin(), row.end(), 1) != 1) continue;
      // The bound must also be reached: a constraint with slack at x does not explain a zero
      // variance.
      if (std::fabs(base[static_cast<std::size_t>(k)]) > tolerance) continue;
      bounds += (bounds.empty() ? "" : " and ") + memberLabels[static_cast<std::size_t>(k)];
    }
    // The order gives each parameter one reason: a bound wins, entersNot is asked only when there
    // is none, and what remains is taken as tied to others.
    if (!bounds.empty()) add(onBound, label + " sits on its bound " + bounds);
    else if (entersNot(i)) add(flat, label);
    else add(tied, label);
  }
  std::string reason;
  const auto part = [&reason](const std::string& text) { reason += (reason.empty() ? "" : "; ") + text; };
  if (!onBound.empty()) part(onBound + " (a bound its NONLIN constraint sets)");
  if (!flat.empty()) part(std::string("the ") + function + " does not change with " + flat + " (it drops out)");
  if (!tied.empty()) part(tied + " moves with other parameters so that the data cannot tell them apart");
  return reason;
}

std::string ConstraintsOnBound(BoundParmset* bound, const double* x) {
  return ConstraintLabels(bound, x, [](std::int32_t, std::int32_t kind, double v) {
    // The test for 0 is exact, unlike the tolerance in WarnBindingConstraints, so a parameter that
    // merely lies close to its bound is not named.
    return kind != kConstraintEqual && v == 0.0;
  });
}

void RaiseConstraintsUnmet(BoundParmset* bound, const double* x) {
  // Those x breaks beyond rounding, and those that could not be met
  // together from there.
  double size = 1.0;
  for (std::int32_t i = 0; i < bound->binding.nParams; ++i) size = std::fmax(size, std::fabs(x[i]));
  // With all |x[i]| up to 1 this is 1e-7, a hundred times wider than the tolerance used for
  // binding constraints.
  const double tolerance = 1e-7 * size;
  // The move works on a copy, because the labels below are judged at x itself. That evaluation
  // also leaves the parameter variables at x when the error is raised.
  std::vector<double> probe(x, x + bound->binding.nParams);
  std::vector<std::int32_t> held;
  MoveOntoConstraints(&bound->binding, probe.data(), &held);
  const std::string labels = ConstraintLabels(bound, x, [&](std::int32_t k, std::int32_t kind, double v) {
    return IsNA(v) || (kind == kConstraintEqual && std::fabs(v) > tolerance) ||
           (kind == kConstraintAtLeast && v < -tolerance) || (kind == kConstraintAtMost && v > tolerance) ||
           std::find(held.begin(), held.end(), k) != held.end();
  });
  RaiseError(1607, labels.c_str());
}

void RaiseIfConstraintsUnmet(BoundParmset* bound, const OptimizerState& state) {
  if (bound->binding.nConstraints == 0) return;
  std::vector<double> met(state.x, state.x + state.nParams);
  // The flag alone settles it, and a converged search (status 1) is not tested further. Otherwise
  // a move from the final x is tried on the copy, and the error is raised only if that fails.
  if (state.constraintsUnmet || (state.status != 1 && !MoveOntoConstraints(&bound->binding, met.data())))
    RaiseConstraintsUnmet(bound, state.x);
}

namespace {
// Header (length, end position, flags 0, entry flag 0), the code, the end.
std::vector<std::int32_t> MakeBlock(const std::vector<std::int32_t>& code) {
  std::vector<std::int32_t> words(ExpressionBlock::kHeaderWords, 0);
  words.insert(words.end(), code.begin(), code.end());
  // The end position is taken before kEnd is added and the length after it: for 5 words of code
  // they are the header length plus 5 and plus 6.
  words[1] = static_cast<std::int32_t>(words.size());
  words.push_back(op::kEnd);
  words[0] = static_cast<std::int32_t>(words.size());
  return words;
}

std::vector<std::int32_t> PushObject(const void* object, int type) {
  // Lays out opcode, pointer and type word, the form that ParameterObject reads back. The code
  // holds the object's address, so the object must live as long as the block is used.
  std::vector<std::int32_t> code(1 + ExpressionBlock::kPointerWords + 1, 0);
  code[0] = op::kPushVariable;
  StorePointer(code.data() + 1, object);
  code.back() = type;
  return code;
}
}  // namespace

std::vector<std::int32_t> ParameterBlock(double* variable) {
  const int reference = CurrentTypeTable().FindOrAddKey(typekind::kReference, 2, typeid_::kReal);
  std::vector<std::int32_t> code = PushObject(variable, reference);
  // This opcode right after the type word is what makes ParameterObject treat the item as a
  // scalar.
  code.push_back(op::kFetchReal);
  return MakeBlock(code);
}

std::vector<std::int32_t> ElementParameterBlock(MATRIX* vector, std::int32_t i) {
  std::vector<std::int32_t> code = PushObject(vector, typeid_::kVectorReal);
  code.insert(code.end(), {op::kPushInteger, i, op::kElementVector, op::kFetchReal});
  return MakeBlock(code);
}
