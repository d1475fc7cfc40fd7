#pragma once
// QUERY's reply: the variables a reply fills and the check it must pass.
// The query box calls ParseQueryReply on OK and stays open on 0.
#include <cstdint>
#include <string>
#include <vector>

struct ValueCell;

struct QueryTarget {
  std::string name;
  int typeId = 0;          // of the variable's value
  void* value = nullptr;   // its storage
};

struct QueryRequest {
  std::vector<QueryTarget> targets;
  std::string verify;      // expression tested after storing; empty: none
  std::string verifyError; // shown when it gives 0; empty: "Illegal Value"
};

// The request of the QUERY being answered.
QueryRequest& CurrentQuery();
// The initial text of the reply field: with offerCurrent the value of the
// first variable (REAL "%lf", INTEGER "%ld", a STRING as StringReplyText
// gives it), else empty.
std::string QueryInitialText(const QueryRequest& request, bool offerCurrent);
// A STRING's text as a reply that stores it unchanged: a word as it is,
// other texts (blanks, commas, opening quotes, empty) quoted.
std::string StringReplyText(const std::string& text);
// Parses the reply as values of the variables in order (blanks or commas
// between them) and stores them; 1 when accepted. A reply short of values,
// an error or a failed check refuses it (0), with its message in the alert
// box.
int ParseQueryReply(const char* reply);
// The text of a formula option (VER=, DIS=) as written; empty when absent.
std::string OptionExpressionText(int index);
// The variable parameter k names; a global one of defaultType is made when
// the name is unknown (0: error 111). A procedure's parameter, option or
// local is its storage in the running call when frameAllowed (a dialog
// that ends within the instruction), else error 1976; one that holds no
// value (an option not given) is error 2001.
QueryTarget TargetOfParameter(int k, int defaultType, bool frameAllowed);
// Stores an evaluated value of the target's type in it.
void StoreReplyValue(const QueryTarget& target, const ValueCell& cell);
// The reference type through which a reply gives a value of type t.
int QueryRefType(int t);

