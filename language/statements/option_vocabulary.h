#pragma once
// The vocabulary of option and parameter fields: the option tokens, the
// parameter-type table, the option-descriptor stream and the option
// aliases, as the instructions declared them. An instruction's entries are
// consecutive, starting at the firstParam and firstOption fields of its
// InstructionDef row.
#include <cstdint>

// Three characters, NUL-padded ("A", "T0", "DPP").
struct OptionToken {
  char text[4];
};
const OptionToken* OptionTokenTable();
int OptionTokenCount();

const std::int32_t* ParameterTypeTable();

// One descriptor is {token, kind, default} followed, for a choice, by the
// token indexes of its n keywords.
enum OptionDescriptorWord : int { kDescToken = 0, kDescKind = 1, kDescDefault = 2, kDescChoices = 3 };

// kind: 0 a switch, > 0 the type id of the option's value, -n a choice
// among n keywords. The stream is writable: DEF.. stores new defaults.
// Whoever writes it, or the stored defaults beside it, calls
// NoteOptionDescriptorsChanged, which the defaults prepared from them obey.
std::int32_t* OptionDescriptorStream();
int OptionDescriptorWords();
void NoteOptionDescriptorsChanged();
// Changes at each such note and at each declaration.
std::uint32_t OptionDescriptorsGeneration();

// The instruction code when the option of a descriptor in the stream is
// one its instruction does not apply (writing it warns 3230), else 0.
int OptionUnapplied(const std::int32_t* descriptor);

inline int DescriptorLength(const std::int32_t* d) {
  return d[kDescKind] < 0 ? kDescChoices - d[kDescKind] : kDescChoices;
}

// An option word an instruction does not know is replaced by `option`
// when the instruction code and the alias's three characters match.
struct OptionAlias {
  std::int32_t code;
  char alias[4];
  char option[4];
};
const OptionAlias* OptionAliasTable();
int OptionAliasCount();
