// Reductions: what each token on top of the operator stack emits, and how
// the operands' types are matched and converted.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "language/builtins/builtin_table.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/expression_tokens.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/operator_rows.h"
#include "language/expressions/type_conversion.h"
#include "language/expressions/value_cell.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"

namespace {

// Type number of a series whose element type is left open. ReduceWrapper turns it into kSeriesReal
// when it has to define a new variable, and lets a value that already exists keep its own series
// type.
constexpr int kSeriesAny = 35;
// The reference form of a variable passed by address.
constexpr int kByAddressForm = 3;

// Looks the key up and adds it if it is absent, so asking again for the same form and type reuses
// the table entry. The result is written into the type word of a variable push.
int ReferenceTo(int form, int type) {
  return CurrentTypeTable().FindOrAddKey(typekind::kReference, form, type);
}

bool IsScalarType(int t) {
  return t == typeid_::kInteger || t == typeid_::kReal || t == typeid_::kComplex ||
         t == typeid_::kLabel || t == typeid_::kString;
}

// The default branch gives the string fetch, so callers must first check the type with
// IsScalarType; any other type would be read as a string.
int FetchOpcode(int t) {
  switch (t) {
    case typeid_::kInteger: return op::kFetchInteger;
    case typeid_::kReal: return op::kFetchReal;
    case typeid_::kComplex: return op::kFetchComplex;
    case typeid_::kLabel: return op::kFetchLabel;
    default: return op::kFetchString;
  }
}

// ReduceWrapper uses this to decide whether a computed operand may stand as a constraint. The list
// holds equal, greater-or-equal and less-or-equal only, so a constraint ending in another opcode
// raises error 907.
bool IsComparisonOpcode(int code) {
  return code == op::kEqReal || code == op::kEqMatrixReal || code == op::kGeReal ||
         code == op::kGeMatrixReal || code == op::kLeReal || code == op::kLeMatrixReal;
}

// Does the row's type hold the type variable (LIST + element and the like)?
bool HoldsTypeVariable(int t) {
  return t == typeid_::kSecondAny || TypeElement(t) == typeid_::kSecondAny;
}

std::string TypeText(int t) { return CurrentTypeTable().TypeName(t); }

// Words that only push one array (a variable, local or parameter, with the
// check that it exists): read twice, they give one value.
bool PushesOneArray(const std::int32_t* w, int length) {
  // These lengths mirror what ReduceName emits: opcode, pointer and type word for a variable, or
  // opcode, slot and type word for a local or parameter. A change to that layout must be made here
  // too, or ReduceOwnTransposeProduct stops recognising its arrays.
  const int push = w[0] == op::kPushVariable                              ? 2 + ExpressionBlock::kPointerWords
                   : w[0] == op::kPushLocal || w[0] == op::kPushParameter ? 3
                                                                          : 0;
  return push > 0 && (length == push || (length == push + 1 && w[push] == op::kCheckExists));
}

}  // namespace

// ---- Operands and code -------------------------------------------------

ExpressionCompiler::Operand& ExpressionCompiler::NewOperand(int type, int kind, int start) {
  // An operand describes a slice of code_: where it starts, how long it is and where its last
  // opcode sits. The length starts at zero, so the caller sets it once the words are emitted. The
  // returned reference points into the vector and must not be used after another operand is added.
  if (static_cast<int>(operands_.size()) >= kStackDepth) RaiseError(133, kStackDepth);
  Operand o{};
  o.type = type;
  o.kind = kind;
  o.start = start;
  o.lastOpcode = start;
  o.element = -1;
  operands_.push_back(o);
  return operands_.back();
}

void ExpressionCompiler::EmitPointer(const void* p) {
  std::int32_t words[ExpressionBlock::kPointerWords];
  StorePointer(words, p);
  code_.insert(code_.end(), words, words + ExpressionBlock::kPointerWords);
}

void ExpressionCompiler::EmitDouble(double v) {
  std::int32_t words[2];
  StoreDouble(words, v);
  code_.insert(code_.end(), words, words + 2);
}

// Spans lie flat as pairs of start and length, which is why the loops over spans_ step by two.
// They mark the pushes of names and constants and must be moved whenever words in front of them
// come or go.
void ExpressionCompiler::AddSpan(int start, int length) {
  spans_.push_back(start);
  spans_.push_back(length);
}

// Everything that holds a position in code_ is corrected here, so code should not be inserted
// behind its back. What starts at or after the position moves; what straddles it grows. For an
// operand at 4 with length 3, one word put in at 5 makes the length 4, while one put in at 7
// leaves it at 3: a caller appending to an operand must lengthen it itself.
void ExpressionCompiler::InsertWords(int position, const std::int32_t* words, int n) {
  code_.insert(code_.begin() + position, words, words + n);
  for (Operand& o : operands_) {
    if (o.start >= position) {
      o.start += n;
      o.lastOpcode += n;
      // An element of -1 means that the operand has no element opcode, and that mark must not be
      // shifted into a valid position.
      if (o.element >= 0) o.element += n;
    } else if (o.start + o.length > position) {
      o.length += n;
      if (o.lastOpcode >= position) o.lastOpcode += n;
      if (o.element >= position) o.element += n;
    }
  }
  for (std::size_t i = 0; i < spans_.size(); i += 2) {
    if (spans_[i] >= position)
      spans_[i] += n;
    else if (spans_[i] + spans_[i + 1] > position)
      spans_[i + 1] += n;
  }
  for (InlineMatrix& m : matrices_)
    if (m.start >= position) m.start += n;
  ShiftFrozen(position, n);
}

void ExpressionCompiler::RemoveWords(int position, int n) {
  code_.erase(code_.begin() + position, code_.begin() + position + n);
  for (Operand& o : operands_) {
    // The comparison is strict, unlike the one in InsertWords: an operand that starts exactly at
    // the removed word loses it and stays where it is, while those behind it move down.
    if (o.start > position) {
      o.start -= n;
      o.lastOpcode -= n;
      if (o.element >= 0) o.element -= n;
    } else if (o.start + o.length > position) {
      o.length -= n;
    }
  }
  for (std::size_t i = 0; i < spans_.size(); i += 2) {
    if (spans_[i] > position)
      spans_[i] -= n;
    else if (spans_[i] + spans_[i + 1] > position)
      spans_[i + 1] -= n;
  }
  for (InlineMatrix& m : matrices_)
    if (m.start > position) m.start -= n;
  // The bound is position + 1 for the same reason: a frozen record that starts exactly at the
  // removed word keeps its place.
  ShiftFrozen(position + 1, -n);
}

// Only the leading position of each record changes; the code stored inside the record is left
// alone. The stride relies on the length word that FreezeOperand writes: for 3 words of code the
// block is 8 words long, so the next record begins 9 words on.
void ExpressionCompiler::ShiftFrozen(int from, int n) {
  // Records: position, then a block whose first word is its length.
  for (std::size_t i = 0; i < frozen_.size(); i += 1 + frozen_[i + 1])
    if (frozen_[i] >= from) frozen_[i] += n;
}

// Replaces the operands from first upwards by one that runs from the first one's start to the end
// of code_, so the opcode that joins them must be emitted before the call. The first operand's
// name survives. Its lastOpcode does too, so callers that emitted an opcode set that field
// afterwards.
void ExpressionCompiler::MergeOperands(int first, int type, int kind) {
  Operand merged = operands_[first];
  merged.type = type;
  merged.kind = kind;
  merged.length = static_cast<int>(code_.size()) - merged.start;
  merged.element = -1;
  operands_.resize(first);
  operands_.push_back(merged);
}

// A loaded scalar ends in its fetch opcode, and taking that word away leaves the address that the
// push produced. Other kinds are returned untouched, so a computed value or a constant never turns
// into something that can be stored into.
void ExpressionCompiler::MakeAddress(Operand& o) {
  if (o.kind != kOperandLoaded && o.kind != kOperandScalarThrough) return;
  RemoveWords(o.start + o.length - 1, 1);
  o.length -= 1;
  o.kind = o.kind == kOperandLoaded ? kOperandAddress : kOperandObjectThrough;
}

// The push of an unknown name was emitted with a null pointer and a zero type word. Once the type
// is known the object is created as a global variable and both words are filled in where they
// stand, so no positions move. The type word follows the rule of ReduceName: a basic type is
// wrapped as reference form 2, other types are written as they are.
void ExpressionCompiler::DefineOnFirstUse(Operand& o, int type) {
  void* value = CreateValueOfType(-1, type);
  DefineSymbol(o.name, value, symbolcode::kVariable, type, symbolscope::kGlobal);
  StorePointer(&code_[o.start + 1], value);
  code_[o.start + 1 + ExpressionBlock::kPointerWords] =
      TypeKind(type) == typekind::kBasic ? ReferenceTo(2, type) : type;
  o.type = type;
  o.kind = kOperandAddress;
}

void ExpressionCompiler::CoerceOperand(int index, int type) {
  Operand& o = operands_[index];
  if (o.kind == kOperandUndefined) {
    // Only a by-address target (form 3) may bring a new variable into being, because it is about
    // to receive a value. Anywhere else an undefined name would be read before it was set.
    if (ReferenceForm(type) != 3) ReportUndefinedName(o.name);
    DefineOnFirstUse(o, DereferenceType(type));
    return;
  }
  const int code = ConversionCode(o.type, type);
  if (code == kConvertImpossible) RaiseTypeMismatch(DereferenceType(type), o.type, true);
  if (code == kConvertByAddress) {
    MakeAddress(o);
    return;
  }
  if (code == kConvertNothing) return;
  const int target = DereferenceType(type);
  // Turns the two words of an integer push into the three of a real push: kPushInteger, 5 becomes
  // kPushReal followed by the two words of 5.0. The value is read first because the double is
  // written over the word that held it. The operand stays a constant, so ReduceOperator can still
  // fold a minus sign into it.
  if (code == op::kIntegerToReal && o.kind == kOperandConstant && code_[o.start] == op::kPushInteger) {
    // Rewritten in place: no conversion runs at evaluation time.
    const double v = code_[o.start + 1];
    const std::int32_t extra = 0;
    InsertWords(o.start + 1, &extra, 1);  // inside the constant: its span grows
    Operand& real = operands_[index];
    code_[real.start] = op::kPushReal;
    StoreDouble(&code_[real.start + 1], v);
    real.type = typeid_::kReal;
    return;
  }
  const std::int32_t word = code;
  // The conversion goes directly behind this operand's code, so it runs before the next operand is
  // pushed. If the left operand fills words 0 to 2 and the right one starts at 3, the opcode lands
  // at 3 and the right operand moves to 4. The left one ends at the insertion point and is
  // therefore lengthened by hand.
  const int at = o.start + o.length;
  InsertWords(at, &word, 1);
  Operand& after = operands_[index];
  after.length += 1;
  after.lastOpcode = at;
  after.type = target;
  after.kind = kOperandComputed;
}

// What the type mismatch of a value stored into a variable adds after the
// variable's name: the type it holds and why, the value's own type when it
// is a literal (2.7 is REAL), and how a variable of that type is made.
std::string ExpressionCompiler::StoredTypeNote(const char* variable, int target, const Operand& value) const {
  const std::string name = variable;
  if (name.empty()) return name;
  const std::string got = TypeText(value.type);
  std::string literal;
  if (value.kind == kOperandConstant && code_[value.start] == op::kPushReal) {
    char digits[40];
    FormatToBuffer(digits, sizeof digits, "%lg", LoadDouble(&code_[value.start + 1]));
    literal = std::string(" (") + digits + " is " + got + ")";
  }
  return name + ", which holds " + TypeText(target) + " values since its declaration or first value" + literal +
         ": a variable for " + got + " values is declared before it is first set, as DECLARE " + got + " " + name;
}

// ---- Reductions --------------------------------------------------------

void ExpressionCompiler::ReduceTop() {
  Operator& top = operators_.back();
  switch (top.token) {
    case tok::kGlobalVariable:
    case tok::kUserFunction:
    case tok::kLocal:
    case tok::kLocalByReference:
    case tok::kOwnName:
    case tok::kParameter:
    case tok::kFunctionParameter:
      ReduceName(top);
      return;
    // The name is not yet an error, since an assignment or a by-address use may define it. The
    // push is emitted at full size with empty words, so DefineOnFirstUse can complete it later
    // without moving any code.
    case tok::kUndefinedName: {
      Operand& o = NewOperand(typeid_::kAny, kOperandUndefined, static_cast<int>(code_.size()));
      std::memcpy(o.name, top.name, sizeof o.name);
      Emit(op::kPushVariable);
      EmitPointer(nullptr);
      Emit(0);
      o.length = static_cast<int>(code_.size()) - o.start;
      AddSpan(o.start, o.length);
      if (!firstName_[0]) std::memcpy(firstName_, o.name, sizeof firstName_);
      operators_.pop_back();
      return;
    }
    case tok::kRealNumber:
    case tok::kIntegerNumber:
    case tok::kString:
      ReduceConstant(top);
      return;
    case tok::kVariableReference:
    case tok::kReferenceThrough:
      ReduceReference(top);
      return;
    case tok::kSeriesAtEntry: {
      // The series at the current entry: a subscript by the entry T.
      top.token = tok::kPendingSubscript;
      // The mark is taken before the entry operand is added, so it is the index of that operand,
      // just as if T had been written as the subscript.
      top.operandMark = static_cast<int>(operands_.size());
      NewOperand(typeid_::kInteger, kOperandComputed, static_cast<int>(code_.size()));
      Emit(op::kPushEntry);
      TopOperand().length = 1;
      entryFlag_ = 1;
      ReduceSubscript(operators_.back());
      return;
    }
    case tok::kPendingSubscript:
    case tok::kPendingHashSubscript:
    case tok::kPendingListSubscript:
      ReduceSubscript(top);
      return;
    case tok::kBuiltinCall:
    case tok::kFunctionValueCall:
      ReduceFunctionCall(top);
      return;
    case tok::kAssign:
    case tok::kAddAssign:
    case tok::kSubtractAssign:
    case tok::kMultiplyAssign:
    case tok::kDivideAssign:
      ReduceAssignment(top);
      return;
    case tok::kAmpersand:
      ReduceAmpersand();
      return;
    case tok::kCast:
    case tok::kDeferredWrapper:
    case tok::kTargetWrapper:
    case tok::kConstraintWrapper:
      ReduceWrapper(top);
      return;
    // These tokens only mark a place on the stack. Popping them emits nothing and leaves the
    // operand as it is, so a unary plus does not even check its operand's type.
    case tok::kArgumentListStart:
    case tok::kComputedValue:
    case tok::kUnaryPlus:
    case tok::kElementWrapper:
      operators_.pop_back();
      return;
    default:
      if (top.token >= tok::kValueWrapper && top.token < tok::kConstraintWrapper) {
        ReduceWrapper(top);
        return;
      }
      ReduceOperator(top);
  }
}

// Emits the push but, except for a built-in integer constant, does not fetch the value. The
// operator stays on the stack as kVariableReference or kReferenceThrough, and ReduceReference
// finishes the work.
void ExpressionCompiler::ReduceName(Operator& top) {
  const int type = top.info;
  const int start = static_cast<int>(code_.size());
  if (!firstName_[0]) std::memcpy(firstName_, top.name, sizeof firstName_);
  if (top.token == tok::kGlobalVariable || top.token == tok::kUserFunction) {
    if (top.builtIn && TypeKind(type) == typekind::kConstant && TypeElement(type) == typeid_::kInteger) {
      // A built-in constant holds its INTEGER in place of an object
      // (CONSTANT is series 0, TO the list marker).
      const auto value = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(top.object));
      NewOperand(typeid_::kInteger, kOperandConstant, start);
      Emit(op::kPushInteger);
      Emit(value);
      TopOperand().length = 2;
      AddSpan(start, 2);
      operators_.pop_back();
      return;
    }
    Emit(op::kPushVariable);
    EmitPointer(top.object);
    Emit(TypeKind(type) == typekind::kBasic ? ReferenceTo(2, type) : type);
    NewOperand(type, kOperandAddress, start);
    top.token = tok::kVariableReference;
  } else {
    // For locals and parameters the object field carries a small integer rather than an address,
    // and it becomes the word after the opcode. A parameter starts out as a computed operand;
    // ReduceReference changes that if it fetches a scalar, while an array or other object stays
    // computed and cannot be stored into as a whole.
    const bool local = top.token == tok::kLocal || top.token == tok::kLocalByReference;
    Emit(local ? op::kPushLocal : op::kPushParameter);
    Emit(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(top.object)));
    Emit(type);
    NewOperand(type, local ? kOperandAddress : kOperandComputed, start);
    top.token = (top.token == tok::kLocalByReference || top.token == tok::kParameter)
                    ? tok::kReferenceThrough
                    : tok::kVariableReference;
  }
  Operand& o = TopOperand();
  std::memcpy(o.name, top.name, sizeof o.name);
  o.length = static_cast<int>(code_.size()) - start;
  AddSpan(start, o.length);
}

bool ExpressionCompiler::WantsConstantStorage(int type) const {
  // Only the variable of a DOFOR asks for the address of a constant's own
  // type: the loop stores each value there.
  if (operators_.size() < 2) return false;
  const Operator& below = operators_[operators_.size() - 2];
  return below.token == WrapperOfForm(kByAddressForm) && below.info == type;
}

void ExpressionCompiler::ReduceReference(Operator& top) {
  Operand& o = TopOperand();
  const bool through = top.token == tok::kReferenceThrough;
  const int kind = TypeKind(o.type);
  // In a formula a series is read at the entry T, whether it is named by
  // a variable, a procedure parameter or %S.
  if (formula_ && (kind == typekind::kSeries || kind == typekind::kFrml)) {
    top.token = tok::kSeriesAtEntry;
    return;
  }
  // The operand becomes computed rather than loaded although it ends in a fetch. MakeAddress
  // therefore leaves it alone, and an assignment to the constant ends in error 115.
  if (kind == typekind::kConstant && IsScalarType(TypeElement(o.type)) && !WantsConstantStorage(o.type)) {
    // A declared constant: its value, read when the code runs (a DOFOR
    // over it sets it), which nothing can assign.
    o.type = TypeElement(o.type);
    Emit(FetchOpcode(o.type));
    o.lastOpcode = static_cast<int>(code_.size()) - 1;
    o.kind = kOperandComputed;
  } else if (kind >= typekind::kVector && kind <= typekind::kFunction) {
    // Only direct references get the existence check. PushesOneArray allows for this extra word at
    // the end of a push.
    if (!through) {
      Emit(op::kCheckExists);
      o.lastOpcode = static_cast<int>(code_.size()) - 1;
    }
    if (o.kind != kOperandComputed) o.kind = through ? kOperandObjectThrough : kOperandAddress;
  } else if (IsScalarType(o.type)) {
    // The fetch has to be the last word of the operand, because MakeAddress takes the last word
    // off when the name turns out to be a target. The two kinds record whether the address was
    // reached directly or through a reference.
    Emit(FetchOpcode(o.type));
    o.lastOpcode = static_cast<int>(code_.size()) - 1;
    o.kind = through ? kOperandScalarThrough : kOperandLoaded;
  } else if (o.kind != kOperandComputed) {
    o.kind = through ? kOperandObjectThrough : kOperandAddress;
  }
  o.length = static_cast<int>(code_.size()) - o.start;
  operators_.pop_back();
}

void ExpressionCompiler::ReduceConstant(Operator& top) {
  const int start = static_cast<int>(code_.size());
  int type = typeid_::kInteger;
  if (top.token == tok::kIntegerNumber) {
    Emit(op::kPushInteger);
    Emit(top.info);
  } else if (top.token == tok::kRealNumber) {
    type = typeid_::kReal;
    Emit(op::kPushReal);
    EmitDouble(top.real);
  } else {
    type = typeid_::kString;
    // The count includes the terminating zero, so "ABC" is stored with 4. The words are
    // zero-filled before the copy, which gives the unused bytes at the end a fixed value.
    const int n = static_cast<int>(top.text.size()) + 1;
    Emit(op::kPushString);
    Emit(n);
    // An index is kept instead of a pointer because the resize may move the storage of code_.
    const std::size_t at = code_.size();
    code_.resize(at + StringWords(n), 0);
    std::memcpy(&code_[at], top.text.c_str(), n);
  }
  Operand& o = NewOperand(type, kOperandConstant, start);
  o.length = static_cast<int>(code_.size()) - start;
  AddSpan(start, o.length);
  operators_.pop_back();
}

namespace {

// Element by element, vectors give a vector (v1 - v2, 2*v, v ./ w): the
// result keeps their type, so that a new variable made from it takes one
// subscript like its operands.
bool KeepsVectorShape(const OperatorRow& row, const int* types, int n) {
  switch (row.opcode) {
    case op::kAddMatrix: case op::kSubMatrix: case op::kElementProduct: case op::kElementQuotient:
    case op::kAddMatrixReal: case op::kAddRealMatrix: case op::kSubMatrixReal: case op::kSubRealMatrix:
    case op::kMulMatrixReal: case op::kMulRealMatrix: case op::kDivMatrixReal: case op::kElementPower: break;
    default: return false;
  }
  const int wanted[3] = {row.left, row.right, row.third};
  for (int i = 0; i < n; ++i)
    if (wanted[i] == typeid_::kMatrixReal && DereferenceType(types[i]) != typeid_::kVectorReal) return false;
  return true;
}

}  // namespace

void ExpressionCompiler::ReduceOperator(const Operator& top) {
  const int token = top.token;
  const PrecedenceRecord* rec = RecordOf(token);
  // The operand count follows from the token: one for a prefix operator, three for the second
  // colon, whose first colon has no reduction of its own here, and two otherwise. The record is
  // read unchecked, so the token must be one that RecordOf knows.
  const int n = rec->tokenClass == kPrefix ? 1 : token == tok::kSecondColon ? 3 : 2;
  const int first = static_cast<int>(operands_.size()) - n;
  if (first < 0) RaiseInputError(116, "");
  int types[3] = {0, 0, 0};
  for (int i = 0; i < n; ++i) {
    if (operands_[first + i].kind == kOperandUndefined) ReportUndefinedName(operands_[first + i].name);
    types[i] = operands_[first + i].type;
  }
  const OperatorRow* row = FindOperator(token, types, n);
  if (!row) {
    bool infix = false;
    if (const char* text = OperatorMessageText(token, infix)) {
      if (infix)
        PrintOutput("Can't Interpret %s %s %s\n", TypeText(types[0]), text, TypeText(types[1]));
      else
        PrintOutput("Can't Apply %s to %s\n", text, TypeText(types[0]));
    }
    RaiseInputError(127);
  }
  const int opcode = row->opcode;
  // The constraint wrapper is looked for just above the bottom entry of the stack. Comparing whole
  // matrices is accepted under it and raises error 127 elsewhere.
  const bool constraint = operators_.size() > 1 && operators_[1].token == tok::kConstraintWrapper;
  if ((opcode == op::kEqMatrixReal || opcode == op::kGeMatrixReal || opcode == op::kLeMatrixReal) &&
      !constraint)
    RaiseInputError(127);
  if (n == 2) WarnSeriesNumberOperand(token, first, *row, types);
  const int wanted[3] = {row->left, row->right, row->third};
  for (int i = 0; i < n; ++i) {
    // A row may contain a type variable, which is bound from the actual operand types. If it is
    // still open after that, there is no definite target and the operand is left unconverted.
    const int bound = BoundOperandType(*row, types, n, wanted[i]);
    if (!HoldsTypeVariable(bound)) CoerceOperand(first + i, bound);
  }
  operators_.pop_back();
  Operand& only = operands_[first];
  if ((opcode == op::kNegInteger || opcode == op::kNegReal) && only.kind == kOperandConstant) {
    // A negative literal is a constant of its own.
    if (opcode == op::kNegInteger)
      code_[only.start + 1] = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(code_[only.start + 1]));
    else
      StoreDouble(&code_[only.start + 1], -LoadDouble(&code_[only.start + 1]));
    return;
  }
  // A result that contains the type variable takes the type the first operand had before coercion.
  const int resultType = HoldsTypeVariable(row->result) ? types[0] : row->result;
  if (opcode == op::kMulMatrix && ReduceOwnTransposeProduct(first, resultType)) return;
  const int position = static_cast<int>(code_.size());
  if (opcode != op::kNothing) Emit(opcode);
  MergeOperands(first, resultType, kOperandComputed);
  TopOperand().lastOpcode = position;
  if (KeepsVectorShape(*row, types, n)) CoerceOperand(first, typeid_::kVectorReal);
}

// A * TR(A) and TR(A) * A of one array are its cross products AA' and
// A'A: symmetric by construction, so they are computed as such, without
// the transposed copy and the general product.
bool ExpressionCompiler::ReduceOwnTransposeProduct(int first, int resultType) {
  const Operand& left = operands_[first];
  const Operand& right = operands_[first + 1];
  // The transposed side is one word longer, for the TR opcode, so comparing lengths tells the two
  // forms apart. Take an array pushed in 4 words: in A * TR(A) the right side fills words 4 to 8
  // with TR at 8, and in TR(A) * A the left side fills 0 to 4 with TR at 4. In both cases the
  // first 4 words of each side must match exactly.
  const bool outer = right.length == left.length + 1;
  const Operand& plain = outer ? left : right;
  const Operand& transposed = outer ? right : left;
  const int transposeAt = transposed.start + plain.length;
  if (transposed.length != plain.length + 1 || transposed.lastOpcode != transposeAt ||
      code_[transposeAt] != BuiltinCode("TR") || !PushesOneArray(&code_[plain.start], plain.length) ||
      !std::equal(code_.begin() + plain.start, code_.begin() + plain.start + plain.length,
                  code_.begin() + transposed.start))
    return false;
  // One push of the array stays, as the cross product's argument.
  const int keep = left.start + plain.length;
  code_.resize(keep);
  std::vector<std::int32_t> spans;
  for (std::size_t i = 0; i < spans_.size(); i += 2)
    if (spans_[i] < keep) spans.insert(spans.end(), {spans_[i], spans_[i + 1]});
  spans_ = spans;
  operands_.resize(first + 1);
  operands_[first].length = plain.length;
  Emit(outer ? BuiltinCode("%OUTERXX") : BuiltinCode("%INNERXX"));
  MergeOperands(first, resultType, kOperandComputed);
  TopOperand().lastOpcode = keep;
  return true;
}

void ExpressionCompiler::BeforeAssignment(int token) {
  // The left side is reduced first; it must be something to store into.
  const bool castBefore = operators_.size() >= 2 && operators_[operators_.size() - 2].token == tok::kCast &&
                          operators_.back().token == tok::kUndefinedName;
  const int castType = castBefore ? operators_[operators_.size() - 2].info : 0;
  Push(token);
  // The operand stack has to have grown past the mark of the enclosing operator; otherwise the
  // left side is empty and the operand on top belongs to something further out.
  if (operands_.empty() || static_cast<int>(operands_.size()) <= operators_[operators_.size() - 2].operandMark)
    RaiseInputError(115);
  Operand& left = TopOperand();
  if (left.kind == kOperandLoaded || left.kind == kOperandScalarThrough) MakeAddress(left);
  if (left.kind == kOperandAddress || left.kind == kOperandObjectThrough) {
    // The wrapper goes above the assignment, so the right side is converted to the left side's
    // type before the assignment itself is reduced.
    PushPlain(tok::kValueWrapper, left.type);
    return;
  }
  // Only a plain = may create a variable. The compound forms read the old value first, so an
  // undefined name on their left falls through to error 115.
  if (left.kind == kOperandUndefined && token == tok::kAssign) {
    if (castBefore) PushPlain(tok::kValueWrapper, castType);
    return;
  }
  RaiseInputError(115);
}

void ExpressionCompiler::ReduceAssignment(const Operator& top) {
  const int token = top.token;
  const int first = static_cast<int>(operands_.size()) - 2;
  operators_.pop_back();
  Operand& right = operands_[first + 1];
  if (right.kind == kOperandUndefined) ReportUndefinedName(right.name);
  if (operands_[first].kind == kOperandUndefined) {
    const Operator& below = operators_.back();
    int type = -1;
    // A cast or an enclosing value wrapper that states a type decides the type of the new
    // variable. Without one it follows the right side, as chosen below.
    if (below.token == tok::kCast ||
        (below.token == tok::kValueWrapper && operators_.size() == 2 && below.info != typeid_::kAny))
      type = below.info;
    if (type < 0) {
      type = right.type;
      // Whatever converts to INTEGER makes an INTEGER variable, so x = 5 defines x as INTEGER. A
      // real matrix expression makes a rectangular array rather than a variable of the general
      // matrix type.
      if (ConversionCode(right.type, typeid_::kInteger) != kConvertImpossible)
        type = typeid_::kInteger;
      else if (right.type == typeid_::kMatrixReal)
        type = typeid_::kRectangularReal;
      else if (right.type == 37)
        type = CurrentTypeTable().FindOrAdd(typekind::kRectangular, typeid_::kComplex);
    }
    DefineOnFirstUse(operands_[first], type);
  }
  const int leftType = operands_[first].type;
  CoerceOperand(first + 1, leftType);
  const int types[2] = {leftType, operands_[first + 1].type};
  const OperatorRow* row = FindOperator(token, types, 2);
  if (!row) {
    bool infix = false;
    if (const char* text = OperatorMessageText(token, infix))
      PrintOutput("Can't Interpret %s %s %s\n", TypeText(types[0]), text, TypeText(types[1]));
    RaiseInputError(127);
  }
  const int position = static_cast<int>(code_.size());
  Emit(row->opcode);
  // The operand is marked as assigned, not computed, so that a wrapper asking for an address can
  // still recover the target from beneath the stored value.
  MergeOperands(first, leftType, kOperandAssigned);
  TopOperand().lastOpcode = position;
}

void ExpressionCompiler::ReduceAmpersand() {
  operators_.pop_back();
  const int index = static_cast<int>(operands_.size()) - 1;
  Operand& o = operands_[index];
  // A label or string only changes kind: as a computed operand it can no longer be turned back
  // into an address.
  if (o.type == typeid_::kLabel || o.type == typeid_::kString) {
    o.kind = kOperandComputed;
    return;
  }
  if (mode_ == kModeFrozenTarget && o.kind != kOperandUndefined &&
      ConversionCode(o.type, typeid_::kInteger) != kConvertImpossible) {
    FreezeOperand(index);
    return;
  }
  RaiseTypeMismatch(typeid_::kString, o.type, true);
}

void ExpressionCompiler::FreezeOperand(int index) {
  CoerceOperand(index, typeid_::kInteger);
  Operand& o = operands_[index];
  const int start = o.start, length = o.length;
  // The value is computed once, when the formula is defined, and written
  // over the constant that takes the code's place.
  frozen_.push_back(start);
  // The block holds a four-word header, the moved code and kEnd, which makes length + 5 words;
  // this word counts itself, as ShiftFrozen expects. The position in front of the block is not
  // included.
  frozen_.push_back(length + 5);
  frozen_.push_back(length + 4);
  frozen_.push_back(0);
  frozen_.push_back(0);
  frozen_.insert(frozen_.end(), code_.begin() + start, code_.begin() + start + length);
  frozen_.push_back(op::kEnd);
  std::vector<std::int32_t> kept;
  for (std::size_t i = 0; i < spans_.size(); i += 2)
    if (spans_[i] < start || spans_[i] >= start + length) {
      kept.push_back(spans_[i]);
      kept.push_back(spans_[i + 1]);
    }
  spans_ = kept;
  code_.erase(code_.begin() + start, code_.begin() + start + length);
  const std::int32_t constant[2] = {op::kPushInteger, kFrozenPlaceholder};
  code_.insert(code_.begin() + start, constant, constant + 2);
  // Two words replace the old code, so everything behind it moves by 2 - length: with 6 words
  // removed at 10, a span that began at 16 now begins at 12. Spans inside the removed code were
  // dropped above, because nothing in code_ corresponds to them any more.
  const int delta = 2 - length;
  for (std::size_t i = 0; i < spans_.size(); i += 2)
    if (spans_[i] > start) spans_[i] += delta;
  // Finds the place that keeps the spans in order of their start.
  std::size_t at = 0;
  while (at < spans_.size() && spans_[at] < start) at += 2;
  const std::int32_t span[2] = {start, 2};
  spans_.insert(spans_.begin() + static_cast<long>(at), span, span + 2);
  // Not a constant of the compiler: it is never rewritten or folded.
  Operand& frozen = operands_[index];
  frozen.length = 2;
  frozen.kind = kOperandComputed;
  frozen.type = typeid_::kInteger;
  frozen.lastOpcode = start;
}

void ExpressionCompiler::ReduceElementTarget(Operand& o, int target) {
  MakeAddress(o);
  // The operand must end up as an address formed by one of the element opcodes, whose place is
  // kept in element. Anything else, such as a whole array or a plain scalar, raises error 124.
  if (o.kind != kOperandAddress || o.element < 0 || code_[o.element] < op::kElementVector ||
      code_[o.element] > op::kElementSymmetric)
    RaiseInputError(124);
  if (target != typeid_::kAny && o.type != target) RaiseTypeMismatch(target, o.type, true);
  // The target evaluates to the array itself; the handler stores into it.
  code_[o.element] = op::kKeepFirst;
  const std::int32_t type = o.container;
  const int after = o.element + 1;
  // kKeepFirst takes the container type as its operand word, so the two must stay next to each
  // other.
  InsertWords(after, &type, 1);
  if (after == o.start + o.length) o.length += 1;
  o.type = o.container;
  PushPlain(tok::kAfterElementTarget, 0);
}

void ExpressionCompiler::ReduceWrapper(const Operator& top) {
  const int token = top.token;
  const int target = top.info;
  const bool cast = token == tok::kCast;
  // Reverses WrapperOfForm: forms 9 to 11 have tokens of their own, and the others are offsets
  // from kValueWrapper. The token and the target type are copied out first, because top refers to
  // the entry that is popped next.
  const int form = cast                              ? -1
                   : token == tok::kConstraintWrapper ? 10
                   : token == tok::kDeferredWrapper  ? 9
                   : token == tok::kTargetWrapper    ? 11
                                                     : token - tok::kValueWrapper;
  operators_.pop_back();
  if (operands_.empty()) RaiseInputError(116, "");
  const int index = static_cast<int>(operands_.size()) - 1;
  Operand& o = operands_[index];
  if (o.kind == kOperandUndefined) {
    // Only these uses may define a variable; the others need a value that already exists. The open
    // types are then narrowed to a concrete one, since an object cannot be created with ANY as its
    // type.
    if (!(cast || form == 1 || form == 3 || form == 10)) ReportUndefinedName(o.name);
    int type = target;
    if (type == typeid_::kAny) RaiseTypeMismatch(typeid_::kReal, typeid_::kAny, true);
    if (TypeKind(type) == typekind::kFrml && TypeElement(type) == typeid_::kAny)
      type = CurrentTypeTable().FindOrAdd(typekind::kFrml, typeid_::kReal);
    if (type == kSeriesAny) type = typeid_::kSeriesReal;
    // A new variable where either of two types will do takes the first.
    if (TypeKind(type) == typekind::kAlternative) type = CurrentTypeTable().Key(type).sub;
    DefineOnFirstUse(o, type);
  }
  const int code = form == 5 ? kConvertNothing : ConversionCode(o.type, target);
  if (code == kConvertImpossible) {
    const int kind = TypeKind(o.type);
    // Inside an element wrapper, an array or list whose elements would convert is accepted whole.
    // It is expanded when the code runs, with the wanted element type in the word after the
    // opcode.
    if (operators_.back().token == tok::kElementWrapper && (IsArrayKind(kind) || kind == typekind::kList) &&
        ConversionCode(TypeElement(o.type), target) != kConvertImpossible) {
      Emit(op::kExpandArray);
      Emit(target);
      MergeOperands(index, kExpandingArrayType, kOperandComputed);
      return;
    }
    // A value that cannot be stored names the variable it was meant for,
    // whose type was fixed where it was first set or declared.
    const bool stored = RecordOf(operators_.back().token)->tokenClass == kAssignment && index > 0;
    if (!stored) RaiseTypeMismatch(target, o.type, true);
    RaiseTypeMismatch(target, o.type, true, StoredTypeNote(operands_[index - 1].name, target, o).c_str());
  }
  if (form == 5) {
    ReduceElementTarget(o, target);
    return;
  }
  if (form == 2 || form == 3 || form == 10) {
    if (form == 10 && o.kind == kOperandComputed && IsComparisonOpcode(code_[o.lastOpcode])) return;
    if (form == 10 && o.kind == kOperandComputed) RaiseInputError(907);
    // A FRML of any element type stands where FRML[ANY] is asked for.
    const bool anyFrml = TypeKind(target) == typekind::kFrml && TypeElement(target) == typeid_::kAny &&
                         TypeKind(o.type) == typekind::kFrml;
    const TypeKey& wanted = CurrentTypeTable().Key(target);
    const bool eitherType =
        wanted.kind == typekind::kAlternative && (o.type == wanted.sub || o.type == wanted.sub2);
    // A variable of any type, as RELEASE takes: whatever the name holds.
    const bool anyType = target == typeid_::kAny;
    // An address cannot be converted, so the type has to match exactly apart from the listed
    // exceptions. Computed values and constants have no storage to point at and are refused as
    // well.
    if ((o.type != target && !anyFrml && !eitherType && !anyType) || o.kind == kOperandComputed ||
        o.kind == kOperandConstant)
      RaiseInputError(123, TypeText(target));
    if (o.kind == kOperandAssigned) {
      // Keep the target under the stored value: 18, store, 17.
      const std::int32_t keep = op::kDuplicateUnder;
      InsertWords(o.lastOpcode, &keep, 1);
      o.length += 1;
      o.lastOpcode += 1;
      Emit(op::kPop);
      o.length += 1;
      o.kind = kOperandAddress;
    }
    MakeAddress(o);
    return;
  }
  // Conversions to a symmetric, rectangular or vector array are left to ReduceAssignment when one
  // is pending, as it coerces the right side to the left side's type itself.
  const bool afterAssignment = RecordOf(operators_.back().token)->tokenClass == kAssignment;
  const bool storage = code == op::kToSymmetric || code == op::kToRectangular || code == op::kToVector;
  const bool keepsOwn = target == typeid_::kAny || target == kSeriesAny ||
                        (TypeKind(target) == typekind::kFrml && TypeElement(target) == typeid_::kAny);
  if (!(storage && afterAssignment) && !keepsOwn) CoerceOperand(index, target);
  if (form == 6 && target == typeid_::kLabel) {
    Emit(op::kLabelToName);
    operands_[index].length += 1;
  }
  if (cast) {
    // The result of a cast is a plain value, so a by-address wrapper refuses it even when the
    // operand was a variable.
    operands_[index].kind = kOperandComputed;
    if (!keepsOwn) operands_[index].type = target;
  }
}
