// Functions that build and change EQUATION and MODEL values, and the
// kernels of the operators on them (E1 + E2, x * E, E1 ~ E2, M1 + M2 and
// the assignments).
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/string_helpers.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/expressions/opcodes.h"
#include "language/values/equation_value.h"
#include "language/values/model_value.h"
#include "language/values/series_table.h"
#include "language/values/term_list.h"

namespace {

// Turns a null object pointer into an error before a reference is formed. The cell's type id is
// not tested, so the caller must already know that the cell holds an EQUATION.
EQUATION& RequireEquation(const ValueCell& c) {
  auto* e = static_cast<EQUATION*>(c.value.object);
  if (!e) RaiseMissingObject();
  return *e;
}

MODEL& RequireModel(const ValueCell& c) {
  auto* m = static_cast<MODEL*>(c.value.object);
  if (!m) RaiseMissingObject();
  return *m;
}

// Replaces only the type id and the pointer; the object the cell held before is not released here.
void SetEquation(ValueCell& c, EQUATION* e) {
  c.typeId = typeid_::kEquation;
  c.value.object = e;
}

void SetModel(ValueCell& c, MODEL* m) {
  c.typeId = typeid_::kModel;
  c.value.object = m;
}

// The list as a new temporary equation, each series' terms together.
EQUATION* Built(TermList& list) { return list.StoreInEquation(nullptr, true); }

// E's terms scaled and shifted, without a dependent variable.
EQUATION* ScaledTerms(const EQUATION& e, std::int32_t lagShift, double scale) {
  e.CheckDefined(false);
  TermList list;
  list.Init(nullptr);
  list.AddEquation(e, lagShift, scale);
  // Cleared after the terms are in, so the result has no dependent variable whatever the list
  // picked up from E.
  list.dependent = nullptr;
  return Built(list);
}

// Creates the model at the current temporary level and registers it before a caller adds members,
// so operators that must leave their operands alone have somewhere to build.
MODEL* NewModel() {
  MODEL* m = MODEL::Create(MemCurrentTempLevel());
  m->Register();
  return m;
}

// Decides by the object's run-time class, so an instance of a class derived from MODEL_PERM counts
// as well.
bool IsPermanent(const MODEL& m) { return dynamic_cast<const MODEL_PERM*>(&m) != nullptr; }

MATRIX* ArrayArgument(const ValueCell& c) { return static_cast<MATRIX*>(c.value.object); }

}  // namespace

namespace builtin {

// Arguments start at a[0] and a result overwrites a[0], so every argument has to be read before
// the Set call runs. Cases that only change an equation or model leave a[0] alone, and that object
// stays as the value. An unknown code returns false with the cells untouched.
bool CallEquationModelFunction(int code, ValueCell* a) {
  switch (code) {
    case BuiltinCode("%EQNCOPY"): {
      const EQUATION& e = RequireEquation(a[0]);
      e.CheckDefined(false);
      TermList list;
      list.Init(&e);
      SetEquation(a[0], Built(list));
      return true;
    }
    case BuiltinCode("%EQNLAG"):
      SetEquation(a[0], ScaledTerms(RequireEquation(a[0]), a[1].value.integer, 1.0));
      return true;
    case BuiltinCode("%EQNSERIESLAG"): {
      SERIES* s = SeriesByNumber(a[0].value.integer);
      // A number without a series and the marker series both raise 504, so s can be used as a term
      // below.
      if (!s || s == SeriesToMarker()) RaiseError(504, a[0].value.integer);
      TermList list;
      list.Init(nullptr);
      list.AddTerm(1.0, s, a[1].value.integer);
      SetEquation(a[0], Built(list));
      return true;
    }
    case BuiltinCode("%EQNSETCOEFFS"): {
      EQUATION& e = RequireEquation(a[0]);
      e.CheckDefined(false);
      // The term count is both the size asked of the array and the size of the copy below; the two
      // must stay equal.
      const auto* b =
          static_cast<const double*>(RequireMatrix(ArrayArgument(a[1])).GetDataChecked(e.termCount, 1));
      std::memcpy(e.Coefficients(), b, static_cast<std::size_t>(e.termCount) * sizeof(double));
      return true;
    }
    case BuiltinCode("%EQNSETVARIANCE"): RequireEquation(a[0]).variance = a[1].value.real; return true;
    case BuiltinCode("%EQNSETRESIDS"):
      RequireEquation(a[0]).CopySeriesFrom(static_cast<SERIES*>(a[1].value.object));
      return true;
    case BuiltinCode("%EQNSETIDENTITY"): RequireEquation(a[0]).identity = a[1].value.integer != 0 ? 1 : 0; return true;

    case BuiltinCode("%MODELSIZE"): {
      // Unlike the other model functions, a null model is no error here: it counts as 0 members.
      const auto* m = static_cast<const MODEL*>(a[0].value.object);
      SetInteger(a[0], m ? m->memberCount : 0);
      return true;
    }
    case BuiltinCode("%MODELDEPVARS"): {
      const MODEL& m = RequireModel(a[0]);
      MATRIX* v = NewTemporaryMatrix(typeid_::kInteger, storagemode::kVector);
      auto* out = static_cast<std::int32_t*>(v->Dimension(m.memberCount, 1));
      if (m.memberCount > 0) DependentSeriesNumbers(m, out);
      SetArray(a[0], v);
      return true;
    }
    case BuiltinCode("%MODELGETCOEFFS"): SetArray(a[0], RequireModel(a[0]).GetCoefficients()); return true;
    case BuiltinCode("%MODELGETVCV"): {
      MATRIX* cv = RequireModel(a[0]).GetCovariance();
      // A model without a covariance matrix yields a new matrix, so the cell still receives an
      // array object.
      if (!cv) cv = NewTemporaryMatrix(typeid_::kReal, 3);
      SetArray(a[0], cv);
      return true;
    }
    case BuiltinCode("%MODELSETCOEFFS"):
      RequireModel(a[0]).SetCoefficients(&RequireMatrix(ArrayArgument(a[1])));
      // The value of the call is the array passed in, not the model, so the whole cell is copied
      // over a[0].
      a[0] = a[1];
      return true;
    case BuiltinCode("%MODELSETVCV"): {
      const MATRIX* s = ArrayArgument(a[1]);
      // A null, unallocated or empty matrix is passed on as nullptr, so the model is never handed
      // a matrix without elements.
      RequireModel(a[0]).SetCovarianceData(s && s->Data() && s->ElementCount() > 0 ? s : nullptr);
      a[0] = a[1];
      return true;
    }
    case BuiltinCode("%MODELEQN"): {
      const MODEL& m = RequireModel(a[0]);
      const std::int32_t i = a[1].value.integer;
      // Members are numbered from 1 in the language and from 0 in MODEL. A number out of range
      // becomes null and shares error 803 with a member whose term count is negative.
      EQUATION* e = i >= 1 && i <= m.memberCount ? m.GetEquation(i - 1) : nullptr;
      if (!e || e->termCount < 0) RaiseError(803, "%MODELEQN()");
      SetEquation(a[0], e->Clone());
      return true;
    }
    case BuiltinCode("%MODELPOKE"): {
      MODEL& m = RequireModel(a[0]);
      const std::int32_t i = a[1].value.integer;
      // With 3 members, i = 2 replaces member 1 (0-based), while i = 4 or i = 0 passes -1, the
      // index the join operators use to add an equation.
      m.SetEquation(i >= 1 && i <= m.memberCount ? i - 1 : -1, &RequireEquation(a[2]), nullptr);
      return true;
    }
    case BuiltinCode("%MODELFIND"):
      SetInteger(a[0], MemberIndexOfDependent(RequireModel(a[0]), static_cast<const SERIES*>(a[1].value.object)));
      return true;
    case BuiltinCode("%MODELLABEL"): {
      // One byte more than 16 characters and zeroed, so a label of up to 16 characters ends with a
      // null.
      char name[17] = {};
      MemberLabel(RequireModel(a[0]), a[1].value.integer - 1, name);
      SetLabel(a[0], name);
      return true;
    }
    case BuiltinCode("%MODELLAGSUMS"): SetArray(a[0], RequireModel(a[0]).LagSums()); return true;
    case BuiltinCode("%MODELLAGMATRIX"): SetArray(a[0], RequireModel(a[0]).LagMatrix(a[1].value.integer)); return true;
    case BuiltinCode("%MODELCOMPANION"): SetArray(a[0], RequireModel(a[0]).Companion()); return true;
    case BuiltinCode("%MODELLARGESTROO"): SetReal(a[0], RequireModel(a[0]).LargestRoot()); return true;
    case BuiltinCode("%MODELALPHA"): SetArray(a[0], RequireModel(a[0]).Alpha()); return true;
    case BuiltinCode("%MODELSUBSTECT"): SetModel(a[0], RequireModel(a[0]).SubstituteErrorCorrection()); return true;
    default: return false;
  }
}

// The operands are cells[sp - 1] and cells[sp], so sp must be at least 1. The result replaces the
// left cell: with sp = 5, cells 4 and 5 are combined into cell 4 and sp becomes 4. On false, sp
// and the cells are unchanged.
bool RunEquationModelOpcode(int code, ValueCell* cells, int& sp) {
  ValueCell& left = cells[sp - 1];
  const ValueCell& right = cells[sp];
  switch (code) {
    case op::kAddEquation: case op::kSubEquation: {
      const EQUATION& e1 = RequireEquation(left);
      const EQUATION& e2 = RequireEquation(right);
      e1.CheckDefined(false);
      e2.CheckDefined(false);
      TermList list;
      list.Init(&e1);
      // Subtraction is addition with scale -1: a coefficient of 3 in E2 enters as -3, at an
      // unchanged lag.
      list.AddEquation(e2, 0, code == op::kAddEquation ? 1.0 : -1.0);
      SetEquation(left, Built(list));
      break;
    }
    // The number sits in the cell that receives the result; it is read while the arguments are
    // evaluated, before SetEquation overwrites it.
    case op::kMulRealEquation: SetEquation(left, ScaledTerms(RequireEquation(right), 0, left.value.real)); break;
    case op::kMulEquationReal: SetEquation(left, ScaledTerms(RequireEquation(left), 0, right.value.real)); break;
    case op::kJoinEquations: {
      MODEL* m = NewModel();
      m->SetEquation(-1, &RequireEquation(left), nullptr);
      m->SetEquation(-1, &RequireEquation(right), nullptr);
      SetModel(left, m);
      break;
    }
    case op::kJoinModelEquation: {
      MODEL* m = &RequireModel(left);
      // Only a permanent model is copied first, so that the expression does not change it. A
      // temporary one grows in place, and a chain such as E1 ~ E2 ~ E3 ~ E4 builds a single model.
      if (IsPermanent(*m)) {
        MODEL* copy = NewModel();
        copy->CopyFrom(*m);
        m = copy;
      }
      m->SetEquation(-1, &RequireEquation(right), nullptr);
      SetModel(left, m);
      break;
    }
    case op::kAddModel: {
      MODEL* m = NewModel();
      // The left model is copied before the right one is appended, which keeps its members first
      // and both operands unchanged.
      m->CopyFrom(RequireModel(left));
      m->AppendModel(RequireModel(right));
      SetModel(left, m);
      break;
    }
    case op::kStoreEquation: {
      auto* target = static_cast<EQUATION*>(left.value.object);
      if (!target) RaiseError(613, left.outOfRange.name ? left.outOfRange.name : "EQUATION");
      // The target object stays where it is and only its contents change, so other pointers to it
      // remain valid.
      target->CopyFrom(RequireEquation(right));
      break;
    }
    case op::kStoreModel: {
      auto* target = static_cast<MODEL*>(left.value.object);
      if (!target) RaiseError(613, left.outOfRange.name ? left.outOfRange.name : "MODEL");
      const MODEL& source = RequireModel(right);
      // In M = M, emptying the target would also empty the source before it could be appended.
      if (&source != target) {
        target->SetMemberCount(0);
        target->AppendModel(source);
      }
      break;
    }
    default: return false;
  }
  --sp;
  return true;
}

}  // namespace builtin
