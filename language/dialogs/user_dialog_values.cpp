/*
 * Moves values between a dialog's items and the program's variables. Text entered in a box is
 * compiled as an expression of the variable's type, evaluated, stored, and then tested by the
 * item's verify formula. Disable formulas go through the same REAL evaluation. Compiler exceptions
 * are turned into return values here, and the message mode is switched to the alert box around
 * compiling and put back before returning.
 */
#include "language/dialogs/user_dialog_values.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/messages/message_mode.h"
#include "core/text/char_source.h"
#include "core/text/na_value.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"

namespace {

constexpr std::size_t kBoxTextCharacters = 256;
constexpr std::size_t kLabelBytes = 16;

bool IsBlankText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The empty value of an optional box left blank.
void StoreEmptyValue(const QueryTarget& target) {
  switch (target.typeId) {
    case typeid_::kReal:
      std::memcpy(target.value, &NAValue, sizeof NAValue);
      break;
    case typeid_::kLabel:
      // A LABEL is filled with blanks over its full 16 bytes and has no terminating NUL.
      std::memset(target.value, ' ', kLabelBytes);
      break;
    case typeid_::kString:
      static_cast<char*>(target.value)[0] = '\0';
      break;
    case typeid_::kInteger: {
      const std::int32_t zero = 0;
      std::memcpy(target.value, &zero, sizeof zero);
      break;
    }
    case typeid_::kComplex: {
      const double zero[2] = {0, 0};
      std::memcpy(target.value, zero, sizeof zero);
      break;
    }
    default:
      break;
  }
}

// Compiles and evaluates the formula text as a REAL; false when it failed
// (its message already shown).
bool EvaluateRealFormula(const std::string& formula, double& value) {
  try {
    StringSource source(formula + "\n");
    TheExpressionCompiler().CompileExpression(typeid_::kReal, kModeLineEnds, &source);
    int type = 0;
    // Evaluation can fail by returning 0 as well as by raising; both end as false, and value is
    // then left untouched.
    if (!EvaluateExpression(type, TheExpressionCompiler().Block())) return false;
    value = EvaluationResult().value.real;
    return true;
  } catch (const InterruptException&) {
    return false;
  }
}

// The types for which StoreEmptyValue has a case; arrays are not among them.
bool IsStoredType(int type) {
  return type == typeid_::kInteger || type == typeid_::kReal || type == typeid_::kComplex || type == typeid_::kLabel ||
         type == typeid_::kString;
}

}  // namespace

std::string UserDialogValueText(const UserDialogItem& item) {
  const QueryTarget& v = item.variable;
  if (!v.value) return {};
  char text[kBoxTextCharacters] = {};
  switch (v.typeId) {
    case typeid_::kReal: {
      double x;
      std::memcpy(&x, v.value, sizeof x);
      // %lg keeps six significant digits, so 1234567 is shown as 1.23457e+06.
      std::snprintf(text, sizeof text, "%lg", x);
      return text;
    }
    case typeid_::kInteger: {
      std::int32_t n;
      std::memcpy(&n, v.value, sizeof n);
      // A date is held as an INTEGER, so the DAT flag matters only in this case.
      if (item.date) return WorkspaceCalendar().FormatEntryDate(n, true);
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(n));
      return text;
    }
    case typeid_::kString:
      return static_cast<const char*>(v.value);
    default:
      return {};
  }
}

int ReadUserDialogText(const UserDialogItem& item, const std::string& whole) {
  const QueryTarget& v = item.variable;
  if (!v.value) return 1;
  // The cut comes before the blank test, so text that starts after 256 blanks counts as blank.
  const std::string text = whole.substr(0, kBoxTextCharacters);
  if (IsBlankText(text)) {
    if (!item.optional) {
      Requests().Alert("Value must be provided");
      return 0;
    }
    // An accepted blank returns without running the verify formula.
    StoreEmptyValue(v);
    return 1;
  }
  MessageModeSaver mode;
  mode.UseAlertBox();
  try {
    // Other types are accepted without reading the text, and the variable keeps its value.
    if (!IsStoredType(v.typeId)) {
      mode.Restore();
      return 1;
    }
    StringSource source(text + "\n");
    // A STRING expression may contain blanks and commas, so it is read to the end of the line; for
    // other types a comma or blank ends the value.
    const int compileMode = v.typeId == typeid_::kString ? kModeLineEnds : kModeCommaOrBlank;
    TheExpressionCompiler().CompileExpression(QueryRefType(v.typeId), compileMode, &source);
    int type = 0;
    if (!EvaluateExpression(type, TheExpressionCompiler().Block())) {
      mode.Restore();
      return 0;
    }
    StoreReplyValue(v, EvaluationResult());
  } catch (const InterruptException&) {
    mode.Restore();
    return 0;
  }
  // Runs after the store, so a formula that names the variable tests the new value.
  if (!item.verify.empty()) {
    double check = 0;
    const bool evaluated = EvaluateRealFormula(item.verify, check);
    // Restored before the result is examined, so that each return below leaves the caller's mode
    // in force.
    mode.Restore();
    if (!evaluated) return 0;
    if (check == 0.0) {
      Requests().Alert(item.error.empty() ? "Illegal Value" : item.error.c_str());
      return 0;
    }
    return 1;
  }
  mode.Restore();
  return 1;
}

bool UserDialogItemDisabled(const UserDialogItem& item, bool& reported) {
  if (item.disable.empty()) return false;
  MessageModeSaver mode;
  mode.UseAlertBox();
  // Once reported, the same failure stays quiet.
  const int shown = reported ? SetMessageMode(kMessageSilent) : MessageMode();
  double value = 0;
  const bool evaluated = EvaluateRealFormula(item.disable, value);
  SetMessageMode(shown);
  mode.Restore();
  if (!evaluated) {
    // Stays set even if the formula later succeeds, since nothing here clears it.
    reported = true;
    return false;
  }
  return value != 0.0;
}

void StoreUserDialogChoices(const UserDialogItem& item, const std::vector<std::int32_t>& values) {
  const QueryTarget& v = item.variable;
  if (!v.value) return;
  if (v.typeId == typeid_::kInteger) {
    // Only the first value is used, and an empty selection leaves the variable as it was.
    if (!values.empty()) std::memcpy(v.value, &values.front(), sizeof values.front());
    return;
  }
  if (v.typeId != typeid_::kVectorInteger) return;
  auto* matrix = static_cast<MATRIX*>(v.value);
  const auto n = static_cast<std::int32_t>(values.size());
  // The vector is resized to n rows by 1 column, so three picks give 3 by 1 and earlier contents
  // are not kept as extra rows.
  auto* data = static_cast<std::int32_t*>(matrix->Dimension(n, 1));
  // The test of data skips the copy when Dimension returns no storage.
  for (std::int32_t i = 0; data && i < n; ++i) data[i] = values[static_cast<std::size_t>(i)];
}
