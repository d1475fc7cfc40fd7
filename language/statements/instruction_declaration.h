#pragma once
// An instruction declares itself beside its handler: its code and key, the
// type ids of its parameters, its option rows and its option aliases. The
// option rows are written once, as an X-macro list of
//   X(name, "TOKEN", kind, default)  or  X(name, "TOKEN", kChoiceOption, default, "CHOICE WORDS")
// expanded into the names the handler reads its options by
// (ZOLT_OPTION_ENUM) and into the rows the option parser reads
// (ZOLT_OPTION_ROWS). The table's offsets follow from the declarations.
// Its texts (the word, tokens, keywords and names) are static text, string
// literals: the table keeps the word and the options' names, not copies.
// A declaration is a constant:
//   constexpr InstructionDeclaration kExtremumDeclaration{
//       kCodeExtremum, "EXTREMUM", {typeid_::kSeriesReal, typeid_::kEntryRange},
//       ZOLT_OPTION_ROWS(EXTREMUM_OPTIONS), {}};
// Codes and type ids are written by name: the codes from
// instruction_codes.h, the type ids from typeid_ (type_key.h and
// declared_type_ids.h).
#include <cstdint>
#include <initializer_list>

#include "language/statements/instruction_codes.h"
#include "language/values/declared_type_ids.h"

// The kind of a switch, and of a choice among blank-separated keywords;
// any other kind is the type id of the option's value (typeid_).
inline constexpr std::int32_t kSwitchOption = 0;
inline constexpr std::int32_t kChoiceOption = -1;

struct OptionDeclaration {
  const char* token;  // one to three characters
  std::int32_t kind;
  std::int32_t defaultValue;  // the switch's 0/1, the choice's number, a value's default word
  const char* choices;        // the choice's keywords, "" for other kinds
  // The handler's name of the option (kOptRobust): its word for messages
  // is read from it (ROBUST), the token when it does not spell one.
  const char* name = nullptr;
};

// An option word the instruction does not know that stands for one it does.
struct OptionAliasDeclaration {
  const char* alias;
  const char* option;
};

struct InstructionDeclaration {
  std::int32_t code;
  // As programs write it (LINREG, END(SYSTEM)), upper case; its first
  // three characters are the instruction's key.
  const char* word;
  std::initializer_list<std::int32_t> parameterTypes;
  std::initializer_list<OptionDeclaration> options;
  std::initializer_list<OptionAliasDeclaration> aliases;
  // Tokens that key two options on purpose: the option parser gives the
  // first writing of the word to the first of them and a second writing to
  // the second (STWISE's FORCE and FORM).
  std::initializer_list<const char*> repeatedTokens = {};
  // Tokens of options the instruction keeps in its option list but does not
  // apply: a program may write them, and is told once a run (warning 3230,
  // naming the instruction and the option) that they change nothing.
  std::initializer_list<const char*> unappliedTokens = {};
};

#define ZOLT_OPTION_NAME(name, ...) name,
#define ZOLT_OPTION_ROW(name, token, kind, defaultValue, ...) \
  OptionDeclaration{token, kind, defaultValue, "" __VA_ARGS__, #name},
// enum Enum : int { name0, name1, ... } in the order of the rows.
#define ZOLT_OPTION_ENUM(Enum, LIST) \
  enum Enum : int { LIST(ZOLT_OPTION_NAME) }
// enum Enum : int { name0 = first, name1, ... }: the rows of an
// instruction that follow rows it shares with others, whose names another
// enum gives (Enum##Before is first - 1).
#define ZOLT_OPTION_ENUM_AFTER(Enum, LIST, first) \
  enum Enum : int { Enum##Before = (first) - 1, LIST(ZOLT_OPTION_NAME) }
#define ZOLT_OPTION_ONE(...) +1
// The number of rows of a list, a constant expression.
#define ZOLT_OPTION_COUNT(LIST) (0 LIST(ZOLT_OPTION_ONE))
// The rows, as the options of an InstructionDeclaration.
#define ZOLT_OPTION_ROWS(LIST) {LIST(ZOLT_OPTION_ROW)}

// Refuses, with std::logic_error, a declaration the table cannot hold (a
// code outside 1..kMaxInstructionCode, a word whose key is not of
// upper-case letters and digits, a token of no or more than three
// characters, more options than an OptionValue array holds) or an option a
// program can never reach: the option parser upper-cases the word, reads
// its letters and digits only, takes a leading NO for a negation and gives
// a word to the first option of that token not written yet. A token of
// other characters or one beginning with NO, a token declared twice
// (unless listed in repeatedTokens, which must then repeat), a keyword
// given twice in one choice and an unapplied token that keys no option are
// refused. Such a declaration is a fault of the program.
void CheckInstructionDeclaration(const InstructionDeclaration& declaration);

// Checks the declaration as above, then adds the instruction's row,
// parameter types, option descriptors and aliases to the table. Declaring
// a code again with the same word and counts keeps its first row; another
// instruction under a code already declared is refused (std::logic_error).
// The declaration is a constant the table keeps a pointer to.
void DeclareInstruction(const InstructionDeclaration& declaration);

// The same for the program's own declarations, which the tests put
// through CheckInstructionDeclaration, every row of the table
// (InstructionDeclarationOf): a start does not check them again, but for
// the code, the option count and a code declared already.
void DeclareProgramInstruction(const InstructionDeclaration& declaration);

// The declaration the row of the code was made from; null for a code
// nothing declared.
const InstructionDeclaration* InstructionDeclarationOf(int code);
