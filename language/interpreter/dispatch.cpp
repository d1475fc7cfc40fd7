/*
 * Declares instructions and runs the handler of the current one. Registration at start-up fills
 * the instruction declarations and a handler table indexed by code. Dispatch then takes the
 * current code from the interpreter state, passes over control statements, and lets RunHandler
 * pick a built-in handler or one from the table.
 */
#include "language/interpreter/dispatch.h"
#include "core/app/start_up_code.h"

#include "core/app/eapplication.h"
#include "core/memory/refused_request.h"
#include "core/messages/errors.h"
#include "language/executor/reset_session.h"
#include "language/expressions/compute_instruction.h"
#include "language/interpreter/handlers.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/control_statements.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/instruction_def.h"
#include "language/statements/interpreter_state.h"

namespace {
// Control statements have the codes up to kLastControlCode; Dispatch leaves them alone.
constexpr int kFirstHandledCode = kLastControlCode + 1;

// Null means no handler. An entry for a code that RunHandler's switch names is not used, since the
// switch is tried first.
InstructionHandler registered[kMaxInstructionCode + 1] = {};
// The interpreter's own, besides SOURCE (declared with its handler).
constexpr InstructionDeclaration kInterpreterInstructions[] = {
    {kCodeCompute, "COMPUTE", {typeid_::kRestOfStatement}, {}, {}},
    {kCodeList, "LIST", {typeid_::kRestOfStatement}, {}, {}},
    {kCodeResetSession, "END(RESET)", {typeid_::kLabelWord}, {}, {}},
    {kCodeHalt, "HALT", {typeid_::kLabelWord}, {}, {}},
    {kCodeDdd, "DDD", {typeid_::kRestOfStatement}, {}, {}},
    {kCodeView, "VIEW", {typeid_::kListOf, typeid_::kElementArraySeriesReal}, {{"MOD", kSwitchOption, 0, ""}}, {}},
    {kCodeSeed, "SEED", {typeid_::kInteger}, {}, {}},
};

}  // namespace

ZOLT_START_UP_CODE void RegisterInterpreterInstructions() {
  DeclareControlStatements();
  for (const InstructionDeclaration& d : kInterpreterInstructions) DeclareProgramInstruction(d);
  DeclareProgramInstruction(kSourceDeclaration);
}

// A later call for the same code replaces the handler, and a code outside the table is ignored.
void SetInstructionHandler(int code, InstructionHandler handler) {
  if (code >= 1 && code <= kMaxInstructionCode) registered[code] = handler;
}

ZOLT_START_UP_CODE void RegisterInstruction(const InstructionDeclaration& declaration, InstructionHandler handler) {
  DeclareProgramInstruction(declaration);
  SetInstructionHandler(declaration.code, handler);
}

// The codes named here must match those in RunHandler, or an instruction would be reported wrongly
// as available or missing. Codes that Dispatch passes over count as available, because they never
// reach the handler table.
bool HandlerAvailable(int code) {
  switch (code) {
    case kCodeCompute:
    case kCodeResetSession:
    case kCodeHalt:
    case kCodeSource:
    case kCodeList:
    case kCodeSeed:
    case kCodeDdd:
    case kCodeView:
      return true;
    default:
      return code < kFirstHandledCode || code > InstructionCount() || registered[code] != nullptr;
  }
}

// Codes start at 1 and the table at 0, hence code - 1. The key is three characters, and the fourth
// byte of the zeroed buffer ends the text for the message.
void RaiseInstructionNotAvailable(int code) {
  char key[4] = {};
  for (int i = 0; i < 3; ++i) key[i] = InstructionTable()[code - 1].key[i];
  RaiseError(1030, key);
}

namespace {

void RunHandler(int code) {
  switch (code) {
    case kCodeCompute:
      ExecuteCOMPUTE();
      return;
    case kCodeResetSession:
      ExecuteEndReset();
      return;
    case kCodeHalt:
      ExecuteHAL();
      return;
    case kCodeSource:
      ExecuteSOURCE();
      return;
    case kCodeList:
      ExecuteLIST();
      return;
    case kCodeSeed:
      ExecuteSEED();
      return;
    // These two are accepted and do nothing, so a program that has them carries on.
    case kCodeDdd:
    case kCodeView:
      return;
    default:
      // The table is asked only for codes without a case above; an empty entry raises error 1030
      // with the instruction's key.
      if (registered[code]) {
        registered[code]();
        return;
      }
      RaiseInstructionNotAvailable(code);
  }
}

}  // namespace

void Dispatch() {
  // A break request still becomes an error here, between the fields and
  // the handler; the full yield runs only when due.
  if (EApplication* app = EApplication::Instance()) app->YieldWord();
  const int code = Interpreter().currentInstructionCode;
  // Returns without an error for control codes and for codes past the last declared instruction,
  // before any card state is touched.
  if (code < kFirstHandledCode || code > InstructionCount()) return;
  EndCardsState();
  RunRefusingOutOfMemory([code] { RunHandler(code); });
}
