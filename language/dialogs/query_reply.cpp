// QUERY's reply and the variables the program's dialogs fill: read from
// the reply's text or a box, checked, and stored in the program's
// variables, on the thread that runs the program.
#include "language/dialogs/query_reply.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/messages/message_mode.h"
#include "core/text/char_source.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/executor/procedure_run.h"
#include "language/expressions/type_conversion.h"
#include "language/interpreter/field_text.h"
#include "language/statements/expression_text.h"
#include "language/statements/interpreter_state.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

constexpr int kLabelTextForm = 6;
constexpr int kFrameVariableError = 1976;
constexpr std::size_t kStringBytes = 256;

bool IsScalarArrayKind(int type) {
  const int kind = TypeKind(type);
  return kind >= typekind::kVector && kind <= typekind::kMatrix;
}

std::size_t ValueBytes(int type) {
  switch (type) {
    case typeid_::kInteger: return 4;
    case typeid_::kReal: return 8;
    case typeid_::kComplex:
    case typeid_::kLabel: return 16;
    case typeid_::kString: return kStringBytes;
    default: return 0;
  }
}

}  // namespace

void StoreReplyValue(const QueryTarget& target, const ValueCell& cell) {
  switch (target.typeId) {
    case typeid_::kString: {
      char* text = static_cast<char*>(target.value);
      std::snprintf(text, kStringBytes, "%s", cell.value.string ? cell.value.string : "");
      break;
    }
    default:
      std::memcpy(target.value, &cell.value, ValueBytes(target.typeId));
      break;
  }
}

std::string OptionExpressionText(int index) {
  const OptionValue& o = Interpreter().optionValues[index];
  if (!o.given || o.type >= 0 || !o.value) return {};
  const auto* record = reinterpret_cast<const ExpressionText*>(o.value);
  return std::string(record->Text(), static_cast<std::size_t>(record->length));
}

QueryTarget TargetOfParameter(int k, int defaultType, bool frameAllowed) {
  QueryTarget target;
  target.name = ParameterText(k);
  char name[kNameLength + 1] = {};
  std::strncpy(name, target.name.c_str(), kNameLength);
  SymbolEntry entry{};
  if (LookupSymbol(name, &entry, symbolscope::kNormal) && IsVariableCode(entry.code)) {
    if (entry.code == symbolcode::kVariable) {
      target.typeId = entry.typeId;
      target.value = entry.object;
    } else {
      // A procedure's parameters, options and locals live in the frame of
      // the running call, which a dialog shown later may outlive.
      if (!frameAllowed) RaiseError(kFrameVariableError, target.name);
      target.value = RunningFrameStorage(entry, target.name, target.typeId);
    }
  } else if (defaultType) {
    target.typeId = defaultType;
    target.value = FindOrCreateVariable(name, defaultType);
  } else {
    RaiseError(111, target.name, "");
  }
  return target;
}

QueryRequest& CurrentQuery() {
  static QueryRequest request;
  return request;
}

int QueryRefType(int t) {
  if (t != typeid_::kLabel && t != typeid_::kString) return t;
  return CurrentTypeTable().FindOrAddKey(typekind::kReference, kLabelTextForm, t);
}

namespace {

// A reply word is read up to a blank or a comma; a text that opens with a
// quote or & is an expression.
bool ReadsBackAsAWord(const std::string& text) {
  if (text.empty() || text.front() == '"' || text.front() == '\'' || text.front() == '&') return false;
  return text.find_first_of(" \t,\n\xA0") == std::string::npos;
}

}  // namespace

std::string StringReplyText(const std::string& text) {
  if (ReadsBackAsAWord(text)) return text;
  // Quoted by a mark it does not hold; with both, the pieces between the
  // apostrophes, joined to quoted apostrophes.
  if (text.find('\'') == std::string::npos) return "'" + text + "'";
  if (text.find('"') == std::string::npos) return '"' + text + '"';
  std::string joined;
  std::size_t start = 0;
  for (;;) {
    const std::size_t apostrophe = text.find('\'', start);
    const std::string piece = text.substr(start, apostrophe - start);
    if (!piece.empty()) joined += (joined.empty() ? "'" : "+'") + piece + "'";
    if (apostrophe == std::string::npos) break;
    joined += joined.empty() ? "\"'\"" : "+\"'\"";
    start = apostrophe + 1;
  }
  return joined;
}

std::string QueryInitialText(const QueryRequest& request, bool offerCurrent) {
  if (!offerCurrent || request.targets.empty() || !request.targets.front().value) return {};
  const QueryTarget& first = request.targets.front();
  char text[kStringBytes] = {};
  switch (first.typeId) {
    case typeid_::kReal: {
      double v;
      std::memcpy(&v, first.value, sizeof v);
      // The system's own %lf: a missing value reads NA, which a reply takes
      // back as missing.
      FormatToBuffer(text, sizeof text, "%lf", v);
      break;
    }
    case typeid_::kInteger: {
      std::int32_t v;
      std::memcpy(&v, first.value, sizeof v);
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(v));
      break;
    }
    case typeid_::kString:
      return StringReplyText(static_cast<const char*>(first.value));
    default:
      break;
  }
  return text;
}

namespace {

// A reply of NA (as a missing value prints) for a REAL: takes the word and
// gives true; anything else is left unread for the expression compiler.
bool TakeMissingReply(TextSource& source) {
  char word[4] = {};
  source.PeekWord(3, word);
  if (std::strcmp(word, "NA") != 0) return false;
  const int n = source.GetChar(), a = source.GetChar();
  const int next = source.PeekChar();
  if (next == ' ' || next == '\t' || next == ',' || next == '\n' || next < 0) return true;
  source.UngetChar(a);
  source.UngetChar(n);
  return false;
}

}  // namespace

int ParseQueryReply(const char* reply) {
  const QueryRequest& request = CurrentQuery();
  // Old values, put back when the reply is refused.
  std::vector<std::vector<char>> saved;
  for (const QueryTarget& t : request.targets) {
    const std::size_t n = t.value ? ValueBytes(t.typeId) : 0;
    saved.emplace_back(static_cast<const char*>(t.value), static_cast<const char*>(t.value) + n);
  }
  const auto restore = [&] {
    for (std::size_t i = 0; i < request.targets.size(); ++i)
      if (!saved[i].empty()) std::memcpy(request.targets[i].value, saved[i].data(), saved[i].size());
  };
  MessageModeSaver mode;
  mode.UseAlertBox();
  try {
    StringSource source(std::string(reply ? reply : "") + "\n");
    for (const QueryTarget& target : request.targets) {
      if (IsScalarArrayKind(target.typeId) || !ValueBytes(target.typeId)) {
        ReportWarning(1214, target.name);
        continue;
      }
      int c = source.PeekNonBlank();
      if (c == ',') {
        source.GetChar();
        c = source.PeekNonBlank();
      }
      if (c == '\n' || c == TextSource::kEndOfInput || c == TextSource::kSourceEnd) RaiseError(1215, target.name);
      if (target.typeId == typeid_::kReal && TakeMissingReply(source)) {
        std::memcpy(target.value, &NAValue, sizeof NAValue);
        continue;
      }
      TheExpressionCompiler().CompileExpression(QueryRefType(target.typeId), kModeCommaOrBlank, &source);
      int type = 0;
      EvaluateExpression(type, TheExpressionCompiler().Block());
      StoreReplyValue(target, EvaluationResult());
    }
    if (!request.verify.empty()) {
      StringSource check(request.verify + "\n");
      TheExpressionCompiler().CompileExpression(typeid_::kReal, kModeLineEnds, &check);
      int type = 0;
      const int got = EvaluateExpression(type, TheExpressionCompiler().Block());
      if (got != 0 && EvaluationResult().value.real == 0.0) {
        Requests().Alert(request.verifyError.empty() ? "Illegal Value" : request.verifyError.c_str());
        restore();
        mode.Restore();
        return 0;
      }
    }
  } catch (const InterruptException&) {
    restore();
    mode.Restore();
    return 0;
  }
  mode.Restore();
  return 1;
}
