#pragma once
// The expression compiler: one operator-precedence parser that reads an
// expression from a character source and translates it into an
// ExpressionBlock, typing every operand and inserting conversions.
#include <cstdint>
#include <string>
#include <vector>

#include "language/expressions/expression_block.h"

class TextSource;
struct OperatorRow;

// Where an expression ends besides its own text (see ModeEndsAt).
enum CompileMode : int {
  kModeBlankEnds = 0,
  kModeLineEnds = 1,
  kModeBeforeEquals = 2,
  kModeOption = 3,
  kModeBeforeBrace = 4,
  kModeListItem = 5,
  kModeShiftEnds = 6,
  kModeCommaOrBlank = 7,
  kModeFrozenTarget = 8,
  kModeHiddenTarget = 9,
  kModeCalendar = 10,
};

// Kinds of pending operands.
enum OperandKind : int {
  kOperandAddress = 0,      // address or object of a variable
  kOperandLoaded = 1,       // scalar loaded by a fetch opcode
  kOperandAssigned = 2,     // result of an assignment
  kOperandObjectThrough = 3,
  kOperandScalarThrough = 4,
  kOperandComputed = 5,
  kOperandConstant = 6,     // a literal or an in-line matrix
  kOperandUndefined = 7,
};

// While one lives, the expressions compiled are conditions that choose
// what runs (IF, WHILE, UNTIL): a series name compared with a number, or
// in arithmetic with one, stops the statement (3430 as an error) instead
// of warning, since the block it governs would run on the series' number.
class ConditionScope {
 public:
  ConditionScope();
  ~ConditionScope();
  ConditionScope(const ConditionScope&) = delete;
  ConditionScope& operator=(const ConditionScope&) = delete;

 private:
  bool outer_;
};

class ExpressionCompiler {
 public:
  static constexpr int kStackDepth = 50;
  static constexpr int kMaxMatrixNesting = 2;
  static constexpr int kFrozenPlaceholder = 9999;

  ExpressionCompiler();

  // Compiles the expression at the source's position for the required
  // type id and mode. Returns 1 with the block in Block(); errors raise.
  // The character that ended the expression is left unread.
  int CompileExpression(int typeId, int mode, TextSource* source);

  ExpressionBlock Block() const { return ExpressionBlock{code_.data()}; }
  const std::vector<std::int32_t>& Words() const { return code_; }
  int ResultType() const { return resultType_; }
  // Records of mode 8: the position of the constant 9999 in the block,
  // then the block that computes the frozen value.
  const std::vector<std::int32_t>& FrozenValues() const { return frozen_; }
  // Name of the first operand of the last compilation ("" when none).
  const char* FirstOperandName() const { return firstName_; }

 private:
  struct Operator {
    int token;
    int info;          // type id, INTEGER value or length
    double real;
    std::string text;  // a string literal
    char name[17];
    void* object;
    int operandMark;   // operand count when it was pushed
    bool builtIn;      // a name entered with the built-ins
  };
  struct Operand {
    int type;
    int kind;
    int start;
    int length;
    char name[17];
    int lastOpcode;  // position of its last opcode, -1 when none
    int container;   // type of the array an element reference reads
    int element;     // position of that element opcode, -1 when none
  };
  struct InlineMatrix {
    int elementType;
    int requiredElement;  // 0 = free
    int row;
    int columns;
    int column;
    int start;            // position of its opcode 10
  };

  // Loop and tokens.
  void Start(int typeId, int mode);
  int ReadToken();
  int ReadOperatorOrNumber(int c);
  int ReadQuoted(int quote);
  int ReadLabelText();
  int ReadName(int c);
  void ReadCast();
  bool IsEndChar(int c) const;
  bool BlankEnds() const;
  bool InsideOpener() const;
  bool ApplyFurtherEnds(int token) const;
  int TopClass() const;
  void HandleToken(int token);
  void OpenParenthesis();
  void OpenOrCloseBrace(int token);
  bool LagSeriesOnTop();
  bool Push(int token);
  // What 117 adds for the token met where an operator was expected.
  std::string OperatorExpectedHint(int token) const;
  std::string OperandExpectedHint(int tokenClass) const;
  // What 120 adds when a blank ended an item inside its brackets.
  std::string BlankInsideBracketHint(int token) const;
  void PushPlain(int token, int info);
  void Finish();

  // Reductions.
  void ReduceTop();
  void ReduceName(Operator& top);
  // Whether the wrapper below asks for the storage of a constant of the type.
  bool WantsConstantStorage(int type) const;
  void ReduceReference(Operator& top);
  void ReduceConstant(Operator& top);
  void ReduceOperator(const Operator& top);
  // Warning 3430 for a series name, its number, compared with a number or
  // in arithmetic with one; once an expression.
  void WarnSeriesNumberOperand(int token, int first, const OperatorRow& row, const int* types);
  bool ReduceOwnTransposeProduct(int first, int resultType);
  void ReduceAssignment(const Operator& top);
  void ReduceWrapper(const Operator& top);
  void ReduceSubscript(Operator& top);
  void ReduceFunctionCall(const Operator& top);
  void ReduceAmpersand();
  void FreezeOperand(int index);
  void ShiftFrozen(int from, int n);
  void ReduceElementTarget(Operand& o, int target);
  void EncloseOperand(int index);
  void BeforeAssignment(int token);

  // In-line matrices.
  void OpenMatrix();
  void AddMatrixElement();
  void CloseMatrixRow();
  void CloseMatrix();

  // Operands and code.
  Operand& NewOperand(int type, int kind, int start);
  Operand& TopOperand() { return operands_.back(); }
  void Emit(std::int32_t word) { code_.push_back(word); }
  void EmitPointer(const void* p);
  void EmitDouble(double v);
  void InsertWords(int position, const std::int32_t* words, int n);
  void RemoveWords(int position, int n);
  void MergeOperands(int first, int type, int kind);
  void CoerceOperand(int index, int type);
  void MakeAddress(Operand& o);
  void DefineOnFirstUse(Operand& o, int type);
  std::string StoredTypeNote(const char* variable, int target, const Operand& value) const;
  [[noreturn]] void ReportUndefinedName(const char* name);
  void AddSpan(int start, int length);

  std::vector<Operator> operators_;
  std::vector<Operand> operands_;
  std::vector<std::int32_t> code_;
  std::vector<std::int32_t> spans_;
  std::vector<InlineMatrix> matrices_;
  std::vector<std::int32_t> frozen_;
  TextSource* source_ = nullptr;
  Operator next_{};       // data of the token just read
  std::vector<int> consumed_;  // characters of the token being read
  int mode_ = 0;
  int entryFlag_ = 0;
  int resultType_ = 0;
  bool formula_ = false;
  bool labelRead_ = false;
  bool done_ = false;
  bool seriesNumberWarned_ = false;
  char firstName_[17] = {};
};

// The process-wide compiler of the interpreter.
ExpressionCompiler& TheExpressionCompiler();

// Expressions compiled since start-up: how tests tell that compiled code
// is not compiled again on every pass.
long ExpressionCompilations();

// While a user function runs inside an evaluation, its statements compile
// with a compiler of their own: the block being evaluated may be the
// process-wide compiler's own code.
class ExpressionCompilerScope {
 public:
  ExpressionCompilerScope();
  ~ExpressionCompilerScope();
  ExpressionCompilerScope(const ExpressionCompilerScope&) = delete;
  ExpressionCompilerScope& operator=(const ExpressionCompilerScope&) = delete;

 private:
  ExpressionCompiler* saved_;
};
