#pragma once
// PARMSET: the free parameters of a non-linear estimation, the formulas to
// run whenever they change and the constraints on them, each member kept
// as compiled expression code; and the binding of a set to one estimation.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/memory/eobject.h"
#include "estimation/optimization/constrained_step.h"

class MATRIX;

// Member kinds: a parameter; a formula stored by an assignment; scalar
// constraints a == b, a >= b, a <= b (stored as a - b); the same relations
// between arrays, element by element (stored as the array a - b).
namespace parmkind {
inline constexpr std::int32_t kParameter = 0;
inline constexpr std::int32_t kFormula = 1;
inline constexpr std::int32_t kEqual = 2;
inline constexpr std::int32_t kAtLeast = 3;
inline constexpr std::int32_t kAtMost = 4;
inline constexpr std::int32_t kArrayEqual = 5;
inline constexpr std::int32_t kArrayAtLeast = 6;
inline constexpr std::int32_t kArrayAtMost = 7;
inline bool IsConstraint(std::int32_t kind) { return kind >= kEqual && kind <= kArrayAtMost; }
inline bool IsArrayConstraint(std::int32_t kind) { return kind >= kArrayEqual && kind <= kArrayAtMost; }
}  // namespace parmkind

struct ParmsetMember {
  char label[36];
  std::int32_t codeIndex;
  std::int32_t kind;
  std::int32_t count;
  std::int32_t everActive;
  // A member compiled inside a procedure that names its LOCALs: the frame
  // of the call that gave the NONLIN and the names of its unit, which must
  // still be running when the member is used. Null otherwise.
  std::int32_t* frame;
  const void* frameOwner;
};

class PARMSET : public virtual EObject {
 public:
  static PARMSET* Create(int pool);
  static PARMSET* Construct(void* memory, int pool);

  // Makes both lists (room 100 members, 500 code words) when missing.
  void EnsureLists();
  // Empties both lists, keeping their room.
  void Clear();
  // The other set's code and members after this set's own.
  void Append(const PARMSET& other);
  void CopyFrom(const PARMSET& other);
  // One member with its compiled block (a complete expression block); the
  // label keeps at most 35 characters.
  void AddMember(const char* label, std::int32_t kind, const std::int32_t* block, std::int32_t words,
                 std::int32_t* frame = nullptr, const void* frameOwner = nullptr);
  bool HasLists() const { return members != nullptr; }
  const std::int32_t* Block(const ParmsetMember& m) const { return code + m.codeIndex; }

  ParmsetMember* members = nullptr;
  std::int32_t memberCount = 0;
  std::int32_t memberRoom = 0;
  std::int32_t* code = nullptr;
  std::int32_t codeCount = 0;
  std::int32_t codeRoom = 0;

 protected:
  PARMSET() = default;
  void Release();

 private:
  template <class T>
  void Grow(T*& block, std::int32_t& room, std::int32_t count, std::int32_t need, std::int32_t step);
};

class PARMSET_TEMP : public PARMSET, public ETempObject {};

class PARMSET_PERM : public PARMSET, public EPermObject {
 public:
  ~PARMSET_PERM() override { Release(); }
};

// The language's default set (made when the language state is reset).
PARMSET* DefaultParmset();
// Installs the value kind, the parameter-set functions and operators and
// the default set's reset.
void InstallParmsetValues();

// What a set binds to: the address of every scalar parameter and its label.
struct ParmsetTargets {
  std::vector<double*> targets;
  std::vector<std::string> labels;
};

// Counts and collects the scalar parameters of the set (null: the default
// set): error 902 when it has no member list, 615/601 for missing arrays,
// 905 for an item that is no REAL variable or array of REALs, 912 for an
// item naming LOCALs of a procedure call that has ended.
void CollectParmsetTargets(PARMSET* set, ParmsetTargets* out);
// Calls back (label, value) for every scalar parameter, array elements one
// by one under their element names (null set: the default set).
using ParameterVisitor = void (*)(const char* label, double value, void* user);
void ForEachParameter(PARMSET* set, ParameterVisitor callback, void* user);
// The "Nonlinear Parameter Set" report: each scalar parameter's label and
// value, printed like the other finished reports.
void ShowParmset(PARMSET* set);
// *targets[i] <- values[i], then every formula member in list order.
void ScatterParameters(PARMSET* set, const ParmsetTargets& t, const double* values);
// An estimate as it is stored and reported: a parameter held at a bound
// of 0 can leave the search as -0.0, which would print as -0.0000000000,
// so a zero is stored without its sign.
inline double EstimateWithoutSignedZero(double value) { return value == 0.0 ? 0.0 : value; }
void GatherParameters(const ParmsetTargets& t, double* values);
// Binds without estimation and stores zeros.
void ZeroParameters(PARMSET* set);
// The number of scalar constraints (array constraints count elements).
std::int32_t CountParmsetConstraints(PARMSET* set);

// A parameter item's block for a REAL variable, or for element i of a
// VECTOR of REALs.
std::vector<std::int32_t> ParameterBlock(double* variable);
std::vector<std::int32_t> ElementParameterBlock(MATRIX* vector, std::int32_t i);

// A set bound to an estimation: targets, the constraint kinds and the
// engine's binding, whose constraint callback scatters the parameters and
// evaluates the constraint members.
struct OptimizerState;

struct BoundParmset {
  PARMSET* set = nullptr;
  ParmsetTargets targets;
  std::vector<std::int32_t> kinds;
  ParmsetBinding binding;
};
// Counts, collects and binds; initial values NA become 0 with warning 906.
// Returns n; `initial` receives the starting values.
std::int32_t BindParmset(PARMSET* set, BoundParmset* bound, std::vector<double>* initial);
// Whether x breaks any of the bound set's constraints (NA breaks one).
bool ViolatesConstraints(BoundParmset* bound, const double* x);
// The labels of the inequality members that hold with equality at x (a
// parameter on its bound), separated by blanks.
std::string ConstraintsOnBound(BoundParmset* bound, const double* x);
// Warning 3321's reason for the parameters whose variance is 0 in the
// packed covariance, each by what applies to it: it sits on a bound its
// NONLIN constraint sets (named), the `function` does not change with it
// (`entersNot`), or it moves with other parameters. Empty when none has 0.
std::string ZeroErrorReasons(BoundParmset* bound, const double* x, const double* covariance,
                             const std::function<bool(std::int32_t)>& entersNot, const char* function);
// Warning 3323 naming the constraint members that bind at the estimates
// x: the equalities, and the inequalities held active at the end of the
// search or met exactly; nothing when none binds.
void WarnBindingConstraints(BoundParmset* bound, const double* x);
// Error 1607, the set admitting no parameters, naming the constraints x
// breaks beyond rounding and those that cannot be met together from x.
[[noreturn]] void RaiseConstraintsUnmet(BoundParmset* bound, const double* x);
// After a search under the set's constraints: error 1607 when its end
// found that they cannot all hold, or it ended unconverged where no point
// meeting them can be reached.
void RaiseIfConstraintsUnmet(BoundParmset* bound, const OptimizerState& state);
